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

}  // namespace game::deployment
