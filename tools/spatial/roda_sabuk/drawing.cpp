#include <cmath>
#include <numbers>

#include "records.h"
#include "roda_sabuk/roda_sabuk.h"

namespace lumra::spatial {
namespace {

// Pixels per unit of wheel size, set from the model before drawing.
thread_local double pixels_per_unit = 34;
constexpr double kPi = std::numbers::pi;

Point At(const Wheel& w) { return {1.0 * w.x, 1.0 * w.y}; }
double Radius(const Wheel& w) { return w.size * pixels_per_unit; }

void DrawGear(Canvas& canvas, const Wheel& w, double phase) {
  const int teeth = 10 * w.size;
  const double r = Radius(w);
  std::vector<Point> outline;
  for (int i = 0; i < teeth; ++i) {
    const double a = phase + 2 * kPi * i / teeth;
    const double step = 2 * kPi / teeth;
    // Root, flank up, tip, flank down: a trapezoid tooth.
    for (auto [da, rr] :
         {std::pair{-0.5, r - 6.0}, {-0.22, r + 6.0}, {0.22, r + 6.0}, {0.5, r - 6.0}}) {
      outline.push_back({w.x + rr * std::cos(a + da * step), w.y + rr * std::sin(a + da * step)});
    }
  }
  canvas.FillPolygon(outline, palette::kTintBlue);
  canvas.StrokePolygon(outline, palette::kInk, weight::kThin);
}

void DrawPulley(Canvas& canvas, const Wheel& w) {
  canvas.FillCircle(At(w), Radius(w), palette::kTintGray);
  canvas.StrokeCircle(At(w), Radius(w), palette::kInk, weight::kNormal);
  canvas.StrokeCircle(At(w), Radius(w) - 9, palette::kRule, weight::kThin);
}

// The two straight runs of a belt: outer tangents for an open belt, inner ones (crossing
// between the wheels) for a crossed belt.
void DrawBelt(Canvas& canvas, const Wheel& a, const Wheel& b, bool crossed) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double d = std::hypot(dx, dy);
  const double theta = std::atan2(dy, dx);
  const double ra = Radius(a), rb = Radius(b);
  const double phi = std::acos((crossed ? ra + rb : ra - rb) / d);
  for (double sign : {1.0, -1.0}) {
    const double ang = theta + sign * phi;
    const Point pa{a.x + ra * std::cos(ang), a.y + ra * std::sin(ang)};
    const double bang = crossed ? ang + kPi : ang;
    const Point pb{b.x + rb * std::cos(bang), b.y + rb * std::sin(bang)};
    canvas.Line(pa, pb, palette::kInk, weight::kNormal);
  }
}

// The turning arrow drawn round a wheel: over the top, pointing the way it turns.
void DrawTurn(Canvas& canvas, Point center, double radius, int direction, Color color) {
  if (direction > 0) {
    canvas.ArcArrow(center, radius, -kPi * 0.8, -kPi * 0.2, color, weight::kBold);
  } else {
    canvas.ArcArrow(center, radius, -kPi * 0.2, -kPi * 0.8, color, weight::kBold);
  }
}

double StationRadius(const DriveModel& m, int wheel) {
  double r = 0;
  for (const Wheel& w : m.wheels) {
    if (w.x == m.wheels[wheel].x && w.y == m.wheels[wheel].y) r = std::max(r, Radius(w));
  }
  return r;
}

std::string SizeText(const Wheel& w) {
  return w.gear ? std::to_string(10 * w.size) + " gigi" : "r = " + std::to_string(w.size);
}

// The whole machine: belts, wheels (larger first on a shared shaft), hubs with letters and the
// size of every wheel under it.
void DrawMachine(Canvas& canvas, const DriveModel& m) {
  const auto letters = WheelLetters(m);
  std::vector<int> order(m.wheels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return m.wheels[a].size > m.wheels[b].size; });
  // Gears take a phase from the gear they mesh with, so the teeth interlock at the contact.
  std::vector<double> phase(m.wheels.size(), 0);
  for (const Link& l : m.links) {
    if (l.kind != LinkKind::kGears) continue;
    const Wheel& a = m.wheels[l.a];
    const Wheel& b = m.wheels[l.b];
    const double contact = std::atan2(b.y - a.y, b.x - a.x);
    const double step_a = 2 * kPi / (10 * a.size), step_b = 2 * kPi / (10 * b.size);
    const double k = std::round((contact - phase[l.a]) / step_a);
    const double a_tooth = phase[l.a] + k * step_a;  // a's tooth nearest the contact
    // b's gap must face a's tooth: a gap sits half a step from a tooth, and an offset along
    // a's rim is the same length, the other way round, along b's.
    phase[l.b] = contact + kPi + step_b / 2 - (a_tooth - contact) * a.size / b.size;
  }
  for (int i : order) {
    if (m.wheels[i].gear) {
      DrawGear(canvas, m.wheels[i], phase[i]);
    } else {
      DrawPulley(canvas, m.wheels[i]);
    }
  }
  // Belts over the wheels: a belt runs on a pulley that may sit in front of a larger gear.
  for (const Link& l : m.links) {
    if (l.kind == LinkKind::kOpenBelt || l.kind == LinkKind::kCrossedBelt) {
      DrawBelt(canvas, m.wheels[l.a], m.wheels[l.b], l.kind == LinkKind::kCrossedBelt);
    }
  }
  double label_y = 0;
  for (size_t i = 0; i < m.wheels.size(); ++i) {
    label_y = std::max(label_y, m.wheels[i].y + StationRadius(m, static_cast<int>(i)) + 44);
  }
  for (size_t i = 0; i < m.wheels.size(); ++i) {
    const Wheel& w = m.wheels[i];
    const bool first_on_shaft = i == 0 || !(m.wheels[i - 1].x == w.x && m.wheels[i - 1].y == w.y);
    if (!first_on_shaft) continue;
    canvas.FillCircle(At(w), 22, palette::kPaper);
    canvas.StrokeCircle(At(w), 22, palette::kInk, weight::kThin);
    canvas.TextCentered(letters[i], At(w), text_size::kSmall, palette::kInk, true);
    // Sizes under the shaft, larger wheel first.
    std::vector<const Wheel*> on_shaft{&w};
    if (i + 1 < m.wheels.size() && m.wheels[i + 1].x == w.x && m.wheels[i + 1].y == w.y) {
      on_shaft.push_back(&m.wheels[i + 1]);
      if (on_shaft[1]->size > on_shaft[0]->size) std::swap(on_shaft[0], on_shaft[1]);
    }
    double y = label_y;  // one row for all sizes, clear of every wheel
    for (const Wheel* s : on_shaft) {
      canvas.Text(SizeText(*s), {1.0 * w.x, y}, text_size::kSmall, palette::kMuted, Align::kCenter);
      y += 36;
    }
  }
}

// A circular arrow open at the bottom: the head on the right turns clockwise, on the left
// anticlockwise, like the usual ↻ and ↺ signs.
void DrawOption(Canvas& canvas, const Motion& motion, Rect panel) {
  const Point c{panel.Center().x, panel.y + 86};
  if (motion.direction > 0) {
    canvas.ArcArrow(c, 54, kPi * 0.7, kPi * 2.3, palette::kInk, weight::kBold);
  } else {
    canvas.ArcArrow(c, 54, kPi * 0.3, -kPi * 1.3, palette::kInk, weight::kBold);
  }
  canvas.Text(RatioText(motion.turns) + " putaran", {panel.Center().x, panel.y + panel.h - 22},
              text_size::kSmall, palette::kInk, Align::kCenter, true);
}

}  // namespace

void RodaSabuk::DrawQuestion(Canvas& canvas, const boost::json::object& model) const {
  const DriveModel m = DriveModel::FromJson(model);
  pixels_per_unit = m.unit;
  DrawMachine(canvas, m);
  const Wheel& driver = m.wheels[m.driver];
  DrawTurn(canvas, At(driver), StationRadius(m, m.driver) + 22, m.direction, palette::kHighlight);
  const Wheel& target = m.wheels[m.target];
  canvas.Text("?", {1.0 * target.x, target.y - StationRadius(m, m.target) - 24}, text_size::kTitle,
              palette::kAccent, Align::kCenter, true);
  const auto panels = canvas.OptionPanels();
  for (int i = 0; i < 5; ++i) DrawOption(canvas, m.options[i], panels[i]);
}

void RodaSabuk::DrawExplanation(Canvas& canvas, const boost::json::object& model) const {
  const DriveModel m = DriveModel::FromJson(model);
  pixels_per_unit = m.unit;
  const auto motion = Drive(m.wheels, m.links, m.driver, m.direction);
  const auto letters = WheelLetters(m);
  DrawMachine(canvas, m);
  for (size_t i = 0; i < m.wheels.size(); ++i) {
    if (i > 0 && m.wheels[i - 1].x == m.wheels[i].x && m.wheels[i - 1].y == m.wheels[i].y) {
      continue;
    }
    const Wheel& w = m.wheels[i];
    const double r = StationRadius(m, static_cast<int>(i));
    DrawTurn(canvas, At(w), r + 16, motion[i]->direction,
             i == 0 ? palette::kHighlight : palette::kRight);
    canvas.Text(RatioText(motion[i]->turns), {1.0 * w.x, w.y - r - 44}, text_size::kSmall,
                palette::kRight, Align::kCenter, true);
  }
  // The chain in words, one joint a line.
  double y = 650;
  for (const Link& l : m.links) {
    if (l.kind == LinkKind::kShaft) {
      canvas.Text(letters[l.a] + ": dua roda satu poros → arah dan putaran sama", {60, y},
                  text_size::kSmall, palette::kInk);
    } else {
      const std::string what = l.kind == LinkKind::kOpenBelt      ? "sabuk terbuka → arah tetap"
                               : l.kind == LinkKind::kCrossedBelt ? "sabuk silang → arah berbalik"
                                                                  : "roda gigi → arah berbalik";
      canvas.Text(letters[l.a] + " → " + letters[l.b] + ": " + what + ", putaran ×" +
                      RatioText(Reduced(m.wheels[l.a].size, m.wheels[l.b].size)),
                  {60, y}, text_size::kSmall, palette::kInk);
    }
    y += 42;
  }
  int right_slot = 0;
  for (int i = 0; i < 5; ++i) {
    if (m.options[i] == *motion[m.target]) right_slot = i;
  }
  canvas.Text(letters[m.target] + ": " + DirectionText(motion[m.target]->direction) + ", " +
                  RatioText(motion[m.target]->turns) + " putaran → Pola " + OptionLabel(right_slot),
              {60, std::max(y + 20, 990.0)}, text_size::kLabel, palette::kRight, Align::kLeft,
              true);
}

}  // namespace lumra::spatial
