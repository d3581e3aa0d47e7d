#pragma once
// Web addresses of this deployment, kept together so a release changes them in one place.

namespace game::deployment {

inline constexpr const char site[] = "https://velmora.example/";
inline constexpr const char facebook_page[] = "https://velmora.example/facebook";
inline constexpr const char twitter_page[] = "https://velmora.example/twitter";
inline constexpr const char more_games[] = "https://velmora.example/games";
inline constexpr const char next_game[] = "https://velmora.example/games/next";
inline constexpr const char further_game_1[] = "https://velmora.example/games/1";
inline constexpr const char further_game_2[] = "https://velmora.example/games/2";
inline constexpr const char further_game_3[] = "https://velmora.example/games/3";
inline constexpr const char game_page[] = "https://velmora.example/velmora";
inline constexpr const char game_image[] = "https://velmora.example/velmora/share.png";
// The share dialog: the id the game is registered under, the dialog's site (the path
// "/dialog/feed" follows it) and where the site returns the player after posting.
inline constexpr const char share_app_id[] = "100000000000000";
inline constexpr const char share_dialog_site[] = "https://www.facebook.com";
inline constexpr const char share_redirect[] = "https://www.facebook.com/";

}  // namespace game::deployment
