/*
 * Builds and checks set 4 questions. Make picks link kinds for the difficulty, turns them into a
 * left-to-right chain of stations and retries the layout until it fits. It then runs Drive for the
 * last wheel's motion and writes five options plus an explanation that walks the links in chain
 * order. DriveModel carries the machine through JSON, and Judge reloads it and reruns Drive to
 * mark each option, while WheelLetters gives shaft partners one shared letter.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "json_io.h"
#include "records.h"
#include "roda_sabuk/roda_sabuk.h"

namespace lumra::spatial {
namespace json = boost::json;
namespace {

// Make lays wheels out at this scale, then may enlarge the finished drawing and store the scale it
// used in DriveModel::unit.
constexpr int kUnit = 34;  // pixels per unit of radius

struct Station {
  std::vector<int> wheels;  // one wheel, or two on one shaft
  int in = 0;               // the wheel linked to the previous station
  int out = 0;              // the wheel linked to the next station
};

// Returns the kind of each link between consecutive stations, one fewer than the stations: two at
// tingkat 2, three at tingkat 3 and 4, and four otherwise.
std::vector<LinkKind> KindsFor(int tingkat, int nomor, Random& random) {
  auto belt = [&] { return random.Chance(1, 2) ? LinkKind::kOpenBelt : LinkKind::kCrossedBelt; };
  std::vector<LinkKind> kinds;
  switch (tingkat) {
    case 2:
      kinds = {belt(), belt()};
      break;
    case 3:
      // Odd question numbers at tingkat 3 get an all-gear chain, which the crossing rule below
      // leaves alone because it has no belts.
      if (nomor % 2 == 1) {
        kinds = {LinkKind::kGears, LinkKind::kGears, LinkKind::kGears};
      } else {
        kinds = {belt(), belt(), belt()};
      }
      break;
    case 4:
      kinds = {belt(), LinkKind::kGears, belt()};
      if (random.Chance(1, 2)) kinds = {LinkKind::kGears, belt(), belt()};
      break;
    default:
      kinds = {belt(), belt(), LinkKind::kGears, belt()};
      random.Shuffle(kinds);
      break;
  }
  // A chain of belts with no crossing at all never tests the rule that matters most.
  bool crossed = false, belts = false;
  for (LinkKind k : kinds) {
    crossed |= k == LinkKind::kCrossedBelt;
    belts |= k != LinkKind::kGears;
  }
  // Only the first open belt is turned crossed, so open, gears, open becomes crossed, gears, open.
  if (belts && !crossed) {
    for (LinkKind& k : kinds) {
      if (k == LinkKind::kOpenBelt) {
        k = LinkKind::kCrossedBelt;
        break;
      }
    }
  }
  return kinds;
}

Motion FromInts3(const std::vector<int>& v) { return {v.at(0), {v.at(1), v.at(2)}}; }

}  // namespace

std::string DirectionText(int direction) {
  return direction > 0 ? "searah jarum jam" : "berlawanan arah jarum jam";
}

std::vector<std::string> WheelLetters(const DriveModel& m) {
  static const char* kLetters[] = {"P", "Q", "R", "S", "T", "U", "V", "W"};
  std::vector<int> group(m.wheels.size());
  for (size_t i = 0; i < group.size(); ++i) group[i] = static_cast<int>(i);
  for (const Link& l : m.links) {
    // A shaft link joins b to a's group. Make writes shafts as {first, first + 1}, so the group
    // root has the lower index, and its letter is set before the partner copies it below.
    if (l.kind == LinkKind::kShaft) group[l.b] = group[l.a];
  }
  std::vector<std::string> letters(m.wheels.size());
  int next = 0;
  for (size_t i = 0; i < group.size(); ++i) {
    // A wheel that is its own group takes the next letter in index order; a model from Make has at
    // most five stations, so it uses at most five of the eight letters.
    letters[i] = group[i] == static_cast<int>(i) ? kLetters[next++] : letters[group[i]];
  }
  return letters;
}

DriveModel DriveModel::FromJson(const json::object& model) {
  DriveModel m;
  for (const json::value& v : GetArray(model, "wheels")) {
    const auto w = ToInts(v.get_array());
    m.wheels.push_back({w.at(0), w.at(1), w.at(2), w.at(3) != 0});
  }
  for (const json::value& v : GetArray(model, "links")) {
    const auto l = ToInts(v.get_array());
    m.links.push_back({l.at(0), l.at(1), static_cast<LinkKind>(l.at(2))});
  }
  m.unit = GetInt(model, "unit");
  m.driver = GetInt(model, "driver");
  m.direction = GetInt(model, "direction");
  m.target = GetInt(model, "target");
  for (const json::value& v : GetArray(model, "options")) {
    m.options.push_back(FromInts3(ToInts(v.get_array())));
  }
  return m;
}

json::object DriveModel::ToJson() const {
  json::array wheel_list, link_list, option_list;
  for (const Wheel& w : wheels) wheel_list.emplace_back(FromInts({w.x, w.y, w.size, w.gear}));
  for (const Link& l : links) {
    link_list.emplace_back(FromInts({l.a, l.b, static_cast<int>(l.kind)}));
  }
  for (const Motion& o : options) {
    option_list.emplace_back(FromInts({o.direction, o.turns.num, o.turns.den}));
  }
  return {{"unit", unit},
          {"wheels", std::move(wheel_list)},
          {"links", std::move(link_list)},
          {"driver", driver},
          {"direction", direction},
          {"target", target},
          {"options", std::move(option_list)}};
}

std::array<bool, 5> RodaSabuk::Judge(const json::object& model) const {
  const DriveModel m = DriveModel::FromJson(model);
  if (m.options.size() != 5) throw std::runtime_error("roda_sabuk: five options expected");
  const auto motion = Drive(m.wheels, m.links, m.driver, m.direction);
  if (!motion[m.target]) throw std::runtime_error("roda_sabuk: the target is not driven");
  std::array<bool, 5> verdict{};
  // An option is right when its direction and reduced turns both equal the target's motion. For a
  // model from Make, only the answer slot matches, because every wrong option was chosen unequal
  // to the right one.
  for (int i = 0; i < 5; ++i) verdict[i] = m.options[i] == *motion[m.target];
  return verdict;
}

Draft RodaSabuk::Make(const Request& request, Random& random) const {
  DriveModel m;
  // Kinds are drawn once, outside the retry loop, so retries vary only sizes, gaps and heights.
  const std::vector<LinkKind> kinds = KindsFor(request.tingkat, request.nomor, random);
  const int stations = static_cast<int>(kinds.size()) + 1;
  for (int attempt = 0;; ++attempt) {
    // Up to 501 layouts are tried, each rebuilding every wheel from scratch; the loop is left only
    // through the width check below.
    if (attempt > 500) throw std::runtime_error("roda_sabuk: no layout fits");
    m.wheels.clear();
    m.links.clear();
    std::vector<Station> chain;
    for (int s = 0; s < stations; ++s) {
      // End stations have only one link and reuse it for the missing side, so before equals after
      // and they get a single wheel. For kinds {belt, gears, belt}, station 1 has a belt in and
      // gears out, so it becomes a pulley-and-gear pair.
      const LinkKind before = s > 0 ? kinds[s - 1] : kinds[0];
      const LinkKind after = s + 1 < stations ? kinds[s] : before;
      const bool gear_in = before == LinkKind::kGears, gear_out = after == LinkKind::kGears;
      Station station;
      // A gear and a belt cannot share one wheel, and the hardest level always has a compound
      // shaft: then two wheels of different sizes turn together on one shaft.
      const bool pair = (gear_in != gear_out) ||
                        (request.tingkat == 5 && s == stations / 2 && !gear_in && !gear_out);
      const int first = static_cast<int>(m.wheels.size());
      if (pair) {
        // big is 2 or 3 and small lies in 1..big − 1, so the two shaft wheels always differ in
        // size.
        int big = random.Between(2, 3), small = random.Between(1, big - 1);
        // The gear is the larger wheel, so the pulley never reaches into the meshing gear.
        const bool in_big = gear_in || (!gear_out && random.Chance(1, 2));
        m.wheels.push_back({0, 0, in_big ? big : small, gear_in});
        m.wheels.push_back({0, 0, in_big ? small : big, gear_out});
        m.links.push_back({first, first + 1, LinkKind::kShaft});
        station = {{first, first + 1}, first, first + 1};
      } else {
        m.wheels.push_back({0, 0, random.Between(1, 3), gear_in});
        station = {{first}, first, first};
      }
      chain.push_back(station);
    }
    // Links in chain order, the shafts already in place; then the layout left to right.
    std::vector<Link> ordered;
    int x = 40;
    for (int s = 0; s < stations; ++s) {
      const Station& st = chain[s];
      int radius = 0;
      for (int w : st.wheels) radius = std::max(radius, m.wheels[w].size * kUnit);
      // Even stations sit up to 60 pixels to one side of y = 330 and odd ones up to 60 to the
      // other, so the chain zigzags.
      int cx, cy = 330 + (s % 2 == 0 ? -1 : 1) * random.Between(0, 60);
      if (s == 0) {
        cx = x + radius;
      } else {
        const Station& prev = chain[s - 1];
        const Wheel& a = m.wheels[prev.out];
        const int px = a.x, py = a.y;
        // Meshing gears need centres exactly the sum of their radii apart, so dy is held within
        // half that distance and cx solves the right triangle. For sizes 2 and 1, d = 102; a drawn
        // offset of 80 clamps to 51, and cx = px + round(√(102² − 51²)) = px + 88.
        if (kinds[s - 1] == LinkKind::kGears) {
          const int d = (a.size + m.wheels[st.in].size) * kUnit;
          const int dy = std::clamp(cy - py, -d / 2, d / 2);
          cy = py + dy;
          cx = px + static_cast<int>(std::lround(std::sqrt(1.0 * d * d - dy * dy)));
        } else {
          int prev_radius = 0;
          for (int w : prev.wheels) prev_radius = std::max(prev_radius, m.wheels[w].size * kUnit);
          int d = prev_radius + radius + random.Between(70, 120);
          if (kinds[s - 1] == LinkKind::kCrossedBelt) {
            // The crossing must lie clear of both wheels, or it cannot be seen.
            const int ra = a.size * kUnit, rb = m.wheels[st.in].size * kUnit;
            // The inner tangents of a crossed belt meet on the centre line ra/(ra + rb) of the way
            // from a. Requiring that point, taken along d, to clear each station's largest radius
            // plus 45 gives these bounds. For ra = prev_radius = 34 and rb = 68: (34 + 45)·102/34
            // + 1 = 238.
            d = std::max(
                {d, (prev_radius + 45) * (ra + rb) / ra + 1, (radius + 45) * (ra + rb) / rb + 1});
          }
          cx = px + d;
        }
        // The chain link goes in first and the station's own shaft after it, so links run in order
        // from the driver, which is the order the explanation text walks them.
        ordered.push_back({prev.out, st.in, kinds[s - 1]});
      }
      for (int w : st.wheels) {
        m.wheels[w].x = cx;
        m.wheels[w].y = cy;
      }
      if (st.wheels.size() == 2) ordered.push_back({st.in, st.out, LinkKind::kShaft});
      x = cx + radius;
    }
    m.links = ordered;
    if (x <= 1390) {
      // Enlarge a small machine to fill the figure (room above for the turning arrows, below
      // for the sizes), then centre it.
      int min_x = 9999, max_x = 0, min_y = 9999, max_y = 0;
      for (const Wheel& w : m.wheels) {
        min_x = std::min(min_x, w.x - w.size * kUnit);
        max_x = std::max(max_x, w.x + w.size * kUnit);
        min_y = std::min(min_y, w.y - w.size * kUnit);
        max_y = std::max(max_y, w.y + w.size * kUnit);
      }
      // Scales the wheels' box to fill about 1300 by 400 pixels, never shrinking it and growing it
      // at most 1.6 times. A 650 by 250 box gives min(2, 1.6) = 1.6, unit round(54.4) = 54, and f
      // = 54/34.
      const double grow =
          std::clamp(std::min(1300.0 / (max_x - min_x), 400.0 / (max_y - min_y)), 1.0, 1.6);
      m.unit = static_cast<int>(std::lround(kUnit * grow));
      const double f = 1.0 * m.unit / kUnit;
      const double cx = (min_x + max_x) / 2.0, cy = (min_y + max_y) / 2.0;
      for (Wheel& w : m.wheels) {
        w.x = static_cast<int>(std::lround(720 + (w.x - cx) * f));
        w.y = static_cast<int>(std::lround(315 + (w.y - cy) * f));
      }
      break;
    }
  }
  m.driver = 0;
  m.direction = random.Chance(1, 2) ? 1 : -1;
  // The chain links every station, so Drive reaches the last wheel and the dereference below
  // holds.
  m.target = static_cast<int>(m.wheels.size()) - 1;
  const auto motion = Drive(m.wheels, m.links, m.driver, m.direction);
  const Motion right = *motion[m.target];

  // The usual slips first, then other plausible answers until there are four.
  const Ratio inverse{right.turns.den, right.turns.num};
  // A missed reversal, the ratio upside down, both together, and the sizes ignored (one turn).
  std::vector<Motion> slips = {{-right.direction, right.turns},
                               {right.direction, inverse},
                               {-right.direction, inverse},
                               {right.direction, {1, 1}}};
  random.Shuffle(slips);
  const Ratio extra[] = {{2, 1}, {1, 2}, {3, 1}, {1, 3}, {3, 2}, {2, 3}, {1, 1}, {4, 1}, {1, 4}};
  for (const Ratio& r : extra) {
    slips.push_back({right.direction, r});
    slips.push_back({-right.direction, r});
  }
  std::vector<Motion> wrong;
  for (const Motion& s : slips) {
    bool fresh = s != right;
    for (const Motion& w : wrong) fresh = fresh && w != s;
    // Keeps the first four motions unequal to the right one and to each other. For clockwise 1/1,
    // the slips reduce to anticlockwise 1/1 alone, and clockwise 2, anticlockwise 2 and clockwise
    // 1/2 complete the four.
    if (fresh && wrong.size() < 4) wrong.push_back(s);
  }
  for (int slot = 0, w = 0; slot < 5; ++slot) {
    // The right motion goes into request.answer_slot, expected in 0..4, and the wrong ones fill
    // the other slots in order.
    m.options.push_back(slot == request.answer_slot ? right : wrong[w++]);
  }

  const auto letters = WheelLetters(m);
  char number[8];
  std::snprintf(number, sizeof number, "%02d", request.nomor);
  Draft draft;
  draft.pertanyaan = std::string("Roda ") + number + ": Roda P diputar " +
                     DirectionText(m.direction) + " satu putaran penuh. Ke arah mana roda " +
                     letters[m.target] + " berputar, dan berapa putaran?";
  std::string text = "Telusuri rangkaian dari roda P satu sambungan demi satu sambungan. ";
  for (const Link& l : m.links) {
    const Wheel& a = m.wheels[l.a];
    const Wheel& b = m.wheels[l.b];
    const Motion& mb = *motion[l.b];
    if (l.kind == LinkKind::kShaft) {
      text += "Kedua roda " + letters[l.a] +
              " terpasang pada satu poros, jadi berputar bersama: arah dan jumlah putarannya "
              "sama. ";
      continue;
    }
    const std::string what = l.kind == LinkKind::kOpenBelt      ? "sabuk terbuka (tidak menyilang)"
                             : l.kind == LinkKind::kCrossedBelt ? "sabuk menyilang"
                                                                : "roda gigi yang bersinggungan";
    const bool keeps = l.kind == LinkKind::kOpenBelt;
    text += letters[l.a] + " ke " + letters[l.b] + ": " + what + ", sehingga arahnya " +
            (keeps ? "tetap" : "berbalik") + " dan putarannya dikali " + std::to_string(a.size) +
            "/" + std::to_string(b.size) + " (ukuran " + letters[l.a] + " dibagi ukuran " +
            letters[l.b] + "); " + letters[l.b] + " berputar " + DirectionText(mb.direction) +
            " sebanyak " + RatioText(mb.turns) + " putaran. ";
  }
  text += "Jadi roda " + letters[m.target] + " berputar " + DirectionText(right.direction) +
          " sebanyak " + RatioText(right.turns) + " putaran: Pola " +
          OptionLabel(request.answer_slot) + ".";
  draft.pembahasan = text;
  draft.altPembahasan = "Pembahasan roda " + std::string(number) +
                        ": arah dan jumlah putaran setiap roda ditandai panah; roda " +
                        letters[m.target] + " berputar " + DirectionText(right.direction) + " " +
                        RatioText(right.turns) + " putaran, Pola " +
                        OptionLabel(request.answer_slot) + ".";
  std::string signature;
  for (const Wheel& w : m.wheels) signature += std::to_string(w.size) + (w.gear ? "g" : "p");
  for (const Link& l : m.links) signature += std::to_string(static_cast<int>(l.kind));
  // Gives each wheel's size with g or p, then the link kind numbers, then the direction. A size 2
  // pulley belted openly to a size 1 pulley and driven clockwise gives "2p1p01", and positions
  // play no part.
  draft.signature = signature + std::to_string(m.direction);
  draft.model = m.ToJson();
  return draft;
}

}  // namespace lumra::spatial
