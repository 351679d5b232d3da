// What the page may learn of its window, and the only two changes it may ask for. Free of any
// toolkit type, so the command dispatch can use it without a window library (and tests can
// stand in for the window).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumra::platform {

// Physical pixels, as the monitor counts them.
struct PixelSize {
  int width = 0;
  int height = 0;
};
struct PixelPosition {
  int x = 0;
  int y = 0;
};

struct MonitorFacts {
  std::string name;
  PixelPosition position;
  PixelSize size;
  PixelPosition work_area_position;  // without panels and docks
  PixelSize work_area_size;
  double scale_factor = 1;
};

struct WindowFacts {
  PixelSize inner_size;  // the page's area
  PixelSize outer_size;  // with the frame and title bar
  PixelPosition inner_position;
  PixelPosition outer_position;
  double scale_factor = 1;
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;
  bool focused = false;
  bool visible = false;
  std::string title;
  std::string theme;  // "light" or "dark"
  std::optional<MonitorFacts> current_monitor;
  std::optional<MonitorFacts> primary_monitor;
  std::vector<MonitorFacts> monitors;
};

class WindowControl {
 public:
  virtual ~WindowControl() = default;
  // Main thread only, like every toolkit call.
  virtual WindowFacts facts() const = 0;
  virtual void take_focus() = 0;
  virtual void unminimize() = 0;
};

}  // namespace lumra::platform
