#pragma once
// The loader's progress bar: a trough and a fill revealed from the left as loading goes on.
#include <memory>

#include "engine/display.h"

namespace game {

class loader_bar : public engine::Node {
public:
    static constexpr float WIDTH = 420;
    static constexpr float FILL_W = 412;
    static constexpr float FILL_H = 22;
    static constexpr const char* BACK_PICTURE = "loader_bar_back";
    static constexpr const char* FILL_PICTURE = "loader_bar_fill";

    loader_bar();

    std::shared_ptr<engine::Bitmap> fill;
    std::shared_ptr<engine::TextField> percent;

    void set_progress(double p);  // 0..1
    double progress() const { return progress_; }

    const char* class_name() const override { return "loader_bar"; }

private:
    double progress_ = -1;
};

}  // namespace game
