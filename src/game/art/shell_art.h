#pragma once
// Layout helpers shared by the shell's screens and popups: pictures, text placement and fitting.
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/art/bar_geometry.h"  // STAGE_W, STAGE_H

namespace game::art {

inline constexpr const char TITLE_FONT[] = "LobsterTwo-Bold.otf";
inline constexpr const char CAPTION_FONT[] = "LobsterTwo-Regular.otf";
inline constexpr const char UI_FONT[] = "Quicksand-Bold.ttf";
inline constexpr const char BODY_FONT[] = "Quicksand-Regular.ttf";

// Warm dark brown for text on the cream panels.
inline constexpr uint32_t PANEL_TEXT = 0x5a3b24;

engine::TextFormat text_format(const std::string& font, float size, engine::Color color,
                               engine::TextAlign align = engine::TextAlign::Center, bool shadow = false);

// A picture node named `name`; a missing picture draws nothing.
std::shared_ptr<engine::Bitmap> picture(const std::string& picture_name, const std::string& name, float x = 0,
                                        float y = 0);

// Text whose box (`box_width` wide) is centred on (cx, cy).
std::shared_ptr<engine::TextField> centred_text(const std::string& name, const std::string& text,
                                                const engine::TextFormat& format, float box_width, float cx, float cy,
                                                bool multiline = false);

// Re-centres a text's box on (cx, cy) after its text or size changed.
void centre_text(engine::TextField& field, float cx, float cy);

// Shrinks the font until the rendered text fits max_w x max_h (never below min_size).
void fit_text(engine::TextField& field, float max_w, float max_h, float min_size = 10);

// A black or coloured rectangle over the whole stage.
std::shared_ptr<engine::Shape> stage_rect(const std::string& name, engine::Color color);

}  // namespace game::art
