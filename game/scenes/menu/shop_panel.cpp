// The shop panel and the new-unlock notice, described top to bottom: the card and its
// header, the tabs, the balloons tab (the group list, the display balloons, the information
// panel), the tools tab, the locations tab; then the notice.
//
// Sections: helpers | pictures | layout | balloons tab | tools tab | locations tab | the pages |
// the shop | the notice
#include "game/scenes/menu/shop_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/shape.h"
#include "engine/ui/widgets.h"
#include "engine/ui/world_view.h"
#include "game/lang/LangsInMenu.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/MoneyScript.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/render_orders.h"
#include "game/scenes/kit/tool.h"
#include "game/scenes/kit/widgets.h"
#include "game/shop/AdsUICtrl.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/SnapScrollingShopBallons.h"
#include "game/shop/SnapScrollingShopInstuments.h"
#include "game/shop/SnapScrollingShopLocations.h"
#include "game/shop/UnlockedInfromation.h"

namespace game::menu {

using eng::Color;
using eng::Object;
using eng::Vec2;
using eng::Vec3;
namespace ui = eng::ui;
namespace w = game::widgets;

namespace {

// ---------------------------------------------------------------------------------------
// Helpers: small components of the shop's own

/// Texts that follow the language: each label shows its table entry in the current
/// language, set again whenever the language changes.
class ShopLabels : public eng::Behaviour<ShopLabels> {
 public:
  struct Entry {
    eng::Ref<ui::Text> text;
    const std::string& (*text_of)(int);
    int index;
  };
  std::vector<Entry> entries;

  void start() override { apply(); }
  void update(float) override {
    if (MyLangSystem::langNum != shown) apply();
  }

 private:
  void apply() {
    shown = MyLangSystem::langNum;
    for (const Entry& e : entries)
      if (ui::Text* t = e.text.get()) t->text = e.text_of(e.index);
  }
  int shown = -1;
};

/// The coin balance in the shop's header, updated the frame a purchase takes coins.
class ShopCoins : public eng::Behaviour<ShopCoins> {
 public:
  void update(float) override {
    if (shown == MoneyScript::intCristals) return;
    shown = MoneyScript::intCristals;
    if (auto* t = get_component<ui::Text>()) t->text = std::to_string(shown);
  }

 private:
  int shown = -1;
};

/// A tag whose text may be cleared (a claimed score balloon's goal): the tag's body shows
/// only while its text says something.
class TagBody : public eng::Behaviour<TagBody> {
 public:
  eng::Ref<ui::Text> text;
  Color body;
  void update(float) override {
    auto* img = get_component<ui::Image>();
    const ui::Text* t = text.get();
    if (img && t) img->color = t->text.empty() ? body.with_alpha(0) : body;
  }
};

/// The progress tag of a mission balloon ("7/12"), shown until the balloon is owned.
class MissionTag : public eng::Behaviour<MissionTag> {
 public:
  eng::Ref<BallonsManager> shop;
  int k = 0;
  void update(float) override {
    BallonsManager* m = shop.get();
    if (!m) return;
    const bool show = !m->owned(k);
    if (Object* body = object()->child(0); body && body->active_self() != show)
      body->set_active(show);
    const int v = BallonsManager::counter_value(k);
    if (show && v != shown) {
      shown = v;
      const BalloonRule& r = kBalloons[static_cast<size_t>(k)];
      if (auto* t = object()->child(0)->find_child("Text"))
        t->get<ui::Text>()->text = std::to_string(std::min(v, r.need)) + r.suffix;
    }
  }

 private:
  int shown = -1;
};

/// A display balloon that bounces once when it turns from a silhouette into its colours
/// (the moment it is claimed or bought).
class ClaimPop : public eng::Behaviour<ClaimPop> {
 public:
  void start() override {
    base = object()->local_scale();
    was_black = black();
  }
  void update(float dt) override {
    const bool now_black = black();
    if (was_black && !now_black) t = 0;
    was_black = now_black;
    if (t < 0) return;
    t += dt;
    constexpr float kLength = 0.45f;
    // Up to 1.3 at a third of the way, then back with a small overshoot.
    const float u = std::min(t / kLength, 1.0f);
    const float k = 1 + 0.3f * std::sin(u * 3.14159f) * (1 - u * 0.6f);
    object()->set_local_scale(base * k);
    if (u >= 1) {
      object()->set_local_scale(base);
      t = -1;
    }
  }

 private:
  bool black() const {
    auto* r = get_component<eng::ShapeRenderer>();
    return r && r->tint.r == 0 && r->tint.g == 0 && r->tint.b == 0;
  }
  Vec3 base{1, 1, 1};
  bool was_black = false;
  float t = -1;
};

/// The notice's picture: of the models under it, the balloon whose notice text is shown.
class NoticeBalloon : public eng::Behaviour<NoticeBalloon> {
 public:
  eng::Ref<ui::Text> text;
  std::vector<eng::ObjectRef> models;  // balloons 1 … 13
  void update(float dt) override {
    const ui::Text* t = text.get();
    for (size_t i = 0; i < models.size(); ++i) {
      Object* m = models[i].get();
      if (!m) continue;
      const bool on = t && t->text == LangsInMenu::Unlocked(static_cast<int>(i));
      if (m->active_self() != on) m->set_active(on);
      if (on) m->rotate({0, 0, std::sin(turn += dt) * 0.6f});  // a gentle sway
    }
  }

 private:
  float turn = 0;
};

/// What the builders of one page share: the page's ShopLabels, with which a label made to
/// show a table entry keeps following the language.
struct LabelTable {
  ShopLabels* labels;
  ui::Text* bind(ui::Text* t, const std::string& (*text_of)(int), int index) const {
    t->text = text_of(index);
    labels->entries.push_back({t, text_of, index});
    return t;
  }
};

/// Dark text without the shadow, for cards.
ui::Text* ink(Object* parent, const std::string& name, const std::string& text,
              const ui::Place& where, float size) {
  return ui::make_text(parent, name, text, where, size, w::kInk);
}

/// Every shape renderer at or under `o` draws on `layer`.
void set_layer(Object* o, int layer) {
  for (eng::ShapeRenderer* r : o->get_all_in_children<eng::ShapeRenderer>(true)) r->layer = layer;
}

/// A world object that keeps over `anchor` (group or slot), with its models as children.
Object* follower(Object* world_parent, const std::string& name, ui::UIRect* anchor) {
  Object* o = eng::engine().create_object(name, world_parent);
  auto* f = o->add<ui::WorldFollow>();
  f->anchor = anchor;
  f->depth = kShopModelDepth;
  return o;
}

// ---------------------------------------------------------------------------------------
// Pictures

ui::SpriteRef cross_icon() {
  return ui::make_sprite("cross", [](eng::Painter& p, const eng::Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.3f;
    const Color col = ui::tint(Color{1, 1, 1, 1}, t);
    p.line({c.x - r, c.y - r}, {c.x + r, c.y + r}, r * 0.42f, col);
    p.line({c.x - r, c.y + r}, {c.x + r, c.y - r}, r * 0.42f, col);
  });
}

ui::SpriteRef check_icon() {
  return ui::make_sprite("check", [](eng::Painter& p, const eng::Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.34f;
    p.polyline({{c.x - r, c.y}, {c.x - r * 0.3f, c.y - r * 0.7f}, {c.x + r, c.y + r * 0.65f}},
               r * 0.38f, ui::tint(Color{1, 1, 1, 1}, t));
  });
}

ui::SpriteRef lock_icon() {
  return ui::make_sprite("lock", [](eng::Painter& p, const eng::Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    p.fill_arc({c.x, c.y + r * 0.05f}, r * 0.42f, r * 0.2f, 0, 180, ui::tint(w::kInk, t));
    p.fill_rounded_rect({c.x - r * 0.7f, c.y - r * 0.85f, r * 1.4f, r * 1.0f}, r * 0.2f,
                        ui::tint(Color::rgba8(255, 190, 40), t));
    p.fill_circle({c.x, c.y - r * 0.3f}, r * 0.15f, ui::tint(w::kInk, t));
    p.fill_rect({c.x - r * 0.05f, c.y - r * 0.62f, r * 0.1f, r * 0.3f}, ui::tint(w::kInk, t));
  });
}

/// A dark pill for prices and progress.
ui::Image* tag(Object* parent, const std::string& name, const ui::Place& where) {
  ui::Image* t = w::deco(parent, name, where, Color{0.1f, 0.12f, 0.3f, 0.55f});
  t->corner_radius = where.size.y * 0.5f;
  return t;
}

// ---------------------------------------------------------------------------------------
// Layout: every place and size of the shop's pages, per part, in canvas units of the page
// (about 940 × 1240) or of the part named. Places read anchor, offset, size, pivot.

/// The list every tab scrolls: as wide as fits a page 940 wide.
constexpr float kListW = 900;
/// The soft backdrop each tab's list stands on, and the card's own rounding.
constexpr float kBackdropCorner = 56;

struct BalloonsLayout {
  static constexpr ui::Place kTitleBand = w::at({0.5f, 1}, {0, -16}, {900, 110}, {0.5f, 1});
  static constexpr float kTitleBandCorner = 55;
  static constexpr ui::Place kTitle = w::at({0.5f, 1}, {0, -71}, {880, 100});
  static constexpr float kListH = 1040;
  /// The list along the page's bottom, under the title band.
  static constexpr ui::Place kList = w::at({0.5f, 0}, {0, 40}, {kListW, kListH}, {0.5f, 0});
  static constexpr float kLead = 20;  // room before the first group
  /// How far past the content's end a fling is caught, as a part of the list's width.
  static constexpr float kFlingLimit = 0.1f;

  // A group panel: its columns of cells with a margin, a gap to the next group.
  static constexpr float kGroupPad = 40, kGroupGap = 36;
  static constexpr float kGroupInset = 20;  // the panel's height under the list's
  static constexpr float kGroupCorner = 44;
  static constexpr Vec2 kGroupTitleAt{0, -40};  // from the panel's top; as wide as it
  static constexpr float kGroupTitleH = 60, kGroupTitleFont = 40;

  // A cell: one balloon with its tag; a group of one row stands as tall as the list.
  static constexpr float kCellW = 280, kCellH = 490;
  static constexpr float kOneRowInset = 60;  // a one-row cell's height under the list's
  static constexpr float kCellsDown = 20;    // the cells sit a little under the panel's middle
  static constexpr float kCellInset = 26;    // the cell's tile inside its place
  static constexpr float kCellCorner = 36;
  static constexpr float kBalloonScale = 104;  // the art is 1.8 across: about 190 canvas units
  static constexpr float kBalloonUp = 50;      // the balloon sits above the middle of its cell
  static constexpr float kTagDown = 180;       // the tag below it
  static constexpr float kTagMaxW = 220, kTagInset = 34, kTagH = 76;
};

/// Inside a balloon's tag (anchored at its left end or middle).
struct TagLayout {
  static constexpr ui::Place kCoin = w::at({0, 0.5f}, {40, 0}, {56, 56});
  static constexpr ui::Place kPrice = w::at({0.5f, 0.5f}, {26, 0}, {150, 70});
  static constexpr ui::Place kVideo = w::at({0, 0.5f}, {44, 0}, {64, 52});
  static constexpr ui::Place kVideoCount = w::at({0.5f, 0.5f}, {30, 0}, {140, 70});
  static constexpr float kGetItFontUp = 4;  // "GET IT!" a little bigger than the tags
  // A secret balloon's coins, hanging under its video tag.
  static constexpr ui::Place kSecretCoins = w::at({0.5f, 0}, {0, -50}, {170, 60}, {0.5f, 1});
  static constexpr ui::Place kSecretCoin = w::at({0, 0.5f}, {32, 0}, {46, 46});
  static constexpr ui::Place kSecretPrice = w::at({0.5f, 0.5f}, {22, 0}, {110, 60});
  static constexpr float kSecretPriceFontDown = 6;
};

/// The information panel over the balloons tab: its card, and the buttons in one place at
/// the card's bottom (only one of them shows).
struct MissionsLayout {
  static constexpr ui::Place kCard = w::at({0.5f, 0.5f}, {0, 20}, {860, 760});
  static constexpr ui::Place kRibbon = w::at({0.5f, 1}, {0, -12}, {836, 120}, {0.5f, 1});
  static constexpr float kRibbonCorner = 68;
  static constexpr ui::Place kBadge = w::at({0.5f, 1}, {0, 20}, {150, 150});
  static constexpr float kBadgeInset = 26;
  static constexpr ui::Place kText = w::at({0.5f, 0.5f}, {0, 60}, {760, 380});
  static constexpr float kTextFontDown = 6;
  static constexpr ui::Place kOk = w::at({0.5f, 0}, {0, 150}, {170, 170});
  static constexpr ui::Place kWatch = w::at({0.5f, 0}, {0, 150}, {520, 140});
  static constexpr ui::Place kWatchVideo = w::at({0, 0.5f}, {70, 0}, {80, 64});
  static constexpr ui::Place kWait = w::at({0.5f, 0}, {0, 150}, {760, 100});
  static constexpr float kWaitFontDown = 4;
  static constexpr ui::Place kClose = w::at({1, 1}, {-30, -30}, {110, 110});
};

struct ToolsLayout {
  static constexpr ui::Place kName = w::at({0.5f, 1}, {0, -70}, {880, 100});
  static constexpr ui::Place kList = w::at({0.5f, 1}, {0, -150}, {kListW, 640}, {0.5f, 1});
  static constexpr float kContentH = 600;
  static constexpr float kListCorner = 50;
  static constexpr float kSpacing = 360;    // slot to slot in the list
  static constexpr float kModelScale = 72;  // model units to canvas units at list scale 1
  static constexpr float kSlotY = -10;      // the slots a little under the list's middle
  static constexpr Vec2 kSlotSize{200, 200};
  /// The row of buttons and prices at the page's bottom, filled by the tools shop.
  static constexpr ui::Place kButtons = w::at({0.5f, 0}, {0, 40}, {900, 420}, {0.5f, 0});
};

struct LocationsLayout {
  static constexpr ui::Place kList = w::at({0.5f, 1}, {0, -60}, {kListW, 760}, {0.5f, 1});
  static constexpr float kContentH = 740;
  static constexpr float kSpacing = 470;  // picture to picture in the list
  static constexpr Vec2 kPicture{400, 600};
  static constexpr float kPictureCorner = 40, kPictureRim = 8;
  static constexpr Vec2 kLockIcon{150, 150};
  /// The row of buttons and prices at the page's bottom, filled by the locations shop.
  static constexpr ui::Place kButtons = w::at({0.5f, 0}, {0, 40}, {900, 360}, {0.5f, 0});
};

/// Both snapping lists settle at the same pace; a neighbour a spacing away is just under
/// its base size (the locations' at the smallest, the middle one at 1.2).
constexpr float kListSnapSpeed = 9, kListScaleSpeed = 9, kListScaleOffset = 300;

/// The header over the ends of the card's title band (anchored at the card's top corners).
struct HeaderLayout {
  static constexpr ui::Place kCoins = w::at({0, 1}, {34, -100}, {250, 96}, {0, 0.5f});
  static constexpr ui::Place kCoinsIcon = w::at({0, 0.5f}, {50, 0}, {76, 76});
  static constexpr ui::Place kCoinsCount = w::at({0.5f, 0.5f}, {34, 0}, {160, 90});
  static constexpr ui::Place kGetCoins = w::at({1, 1}, {-200, -100}, {128, 96});
  static constexpr float kGetCoinsCorner = 48, kGetCoinsRim = 6;
  static constexpr ui::Place kGetCoinsVideo = w::at({0.5f, 0.5f}, {-18, 0}, {64, 52});
  static constexpr ui::Place kGetCoinsCoin = w::at({0.5f, 0.5f}, {30, -14}, {44, 44});
};

/// The "new" badge at a button's top-right corner.
struct NewBadgeLayout {
  static constexpr ui::Place kBadge = w::at({1, 1}, {-2, -4}, {64, 64});
  static constexpr float kRim = 6, kFont = 46;
};

/// The notice: its balloon over the card's badge, and the button.
struct NoticeLayout {
  static constexpr float kBalloonScale = 62;
  static constexpr Vec3 kBalloonAt{0, 6, 0};  // a little up, into the badge's middle
  static constexpr ui::Place kGotIt = w::at({0.5f, 0.5f}, {0, 0}, {160, 160});
};

// ---------------------------------------------------------------------------------------
// Balloons tab

using L = BalloonsLayout;

struct Group {
  const char* name;  // the world group's name (the table's group)
  int title;         // PricesTexts entry of its title
  Color color;       // its panel's colour, which the list's backdrop takes
  std::vector<int> ballons;
  int columns;
};

// The first balloon of each way that keeps a list of its own in the manager, and the count
// of score balloons.
constexpr int kFirstCoinsBalloon = 14, kFirstVideoBalloon = 18, kFirstSecretBalloon = 20;
constexpr int kScoreBalloons = 6;
// PricesTexts entries: "GET IT!" of the two video balloons, then the information panel's
// watch button and its wait line.
constexpr int kGetItText = 16, kWatchText = 19, kWaitText = 20;

// Balloons in the order a player reads a group: goals and prices rising.
const Group kGroups[] = {
    {"BallonsForScore", 12, Color::rgba8(255, 206, 110), {0, 4, 1, 2, 3, 5}, 3},
    {"BallonsForMissions", 13, Color::rgba8(130, 210, 255), {6, 7, 8, 9, 10, 11, 12, 13}, 4},
    {"BalloonsForCristal", 14, Color::rgba8(255, 170, 140), {15, 14, 16, 17}, 2},
    {"BalloonsForVideos", 15, Color::rgba8(190, 165, 255), {18, 19}, 1},
    {"BalloonsForSecret", 18, Color::rgba8(120, 134, 190), {20, 21}, 2},
};

int group_rows(const Group& g) {
  return static_cast<int>((g.ballons.size() + g.columns - 1) / g.columns);
}
// A group never runs wider than the list (its outer columns would be cut), and a group of
// one row stands as tall as the list.
float cell_width(const Group& g) {
  return std::min(L::kCellW, (kListW - L::kGroupPad) / static_cast<float>(g.columns));
}
float cell_height(const Group& g) {
  return group_rows(g) == 1 ? L::kListH - L::kOneRowInset : L::kCellH;
}

float group_width(const Group& g) { return g.columns * cell_width(g) + L::kGroupPad; }

Vec2 cell_center(const Group& g, int i) {
  const int col = i % g.columns, row = i / g.columns;
  const float x = (col - (g.columns - 1) * 0.5f) * cell_width(g);
  const float y = ((group_rows(g) - 1) * 0.5f - row) * cell_height(g) - L::kCellsDown;
  return {x, y};
}

/// The list's content: the groups side by side, then room for the last to reach the middle.
float balloons_content_width() {
  float content_w = L::kLead;
  for (const Group& g : kGroups) content_w += group_width(g) + L::kGroupGap;
  return content_w + kListW * 0.5f - group_width(kGroups[std::size(kGroups) - 1]) * 0.5f -
         L::kGroupGap;
}

/// A display balloon: the endless mode's art on the shop's layer, every colour multiplied by
/// its renderer's tint (black until owned), with a trigger collider for taps.
Object* display_balloon(Object* group, int k, Vec2 at, float scale = L::kBalloonScale) {
  Object* b = eng::engine().create_object(art::kBalloonNames[k], group);
  b->set_local_position({at.x, at.y, 0});
  b->set_local_scale({scale, scale, scale});
  auto* r = kit::renderer(b, kit::kOrderBalloon);
  art::draw_balloon(*r, k);
  r->layer = kShopModelsLayer;
  kit::add_collider<eng::CircleCollider>(b, true)->set_radius(0.95f);
  b->add<ClaimPop>();
  return b;
}

/// The selection marker: a gold glow the chosen balloon stands on.
Object* selection_marker(Object* group) {
  Object* m = eng::engine().create_object("BallSelectedImg", group);
  auto* r = kit::renderer(m, kit::kOrderBalloon - 2);
  r->ellipse({230, 64}, Color::rgba8(255, 236, 150, 150));
  r->ellipse({180, 44}, Color::rgba8(255, 206, 60, 230)).outline_width = 0;
  r->layer = kShopModelsLayer;
  // A small check badge at the glow's right.
  r->circle(54, Color::rgba8(70, 200, 110), {92, 10}).outline_width = 5;
  r->parts.back().outline_color = Color{1, 1, 1, 1};
  r->line({{70, 10}, {86, -4}, {112, 24}}, 9, Color{1, 1, 1, 1});
  return m;
}

/// One balloon's cell as it is being built: where its tag goes and what it stands in.
struct Cell {
  Object* cells;  // the group's cell holder, parent of the tags
  Object* group;  // the world group, parent of the models
  Object* balloon;
  int k;
  Vec2 centre;
  float balloon_scale;
  ui::Place tag_at;
};

// The tags under the balloons, one kind per way a balloon is won.

void score_tag(BallonsManager* m, const Cell& c, const BalloonRule& r) {
  ui::Image* t = tag(c.cells, "ScoreTag" + std::to_string(c.k), c.tag_at);
  ui::Text* txt =
      w::label(t->object(), "Text", std::to_string(r.need), ui::Place::fill(), w::kFontSmall);
  auto* body = t->object()->add<TagBody>();
  body->text = txt;
  body->body = t->color;
  m->BallonForScorePrice[static_cast<size_t>(c.k)] = txt;
}

void price_tag(BallonsManager* m, const Cell& c, const BalloonRule& r) {
  ui::Image* t = tag(c.cells, "PriceTag" + std::to_string(c.k), c.tag_at);
  w::deco(t->object(), "Coin", TagLayout::kCoin, {1, 1, 1, 1})->sprite = w::coin_icon();
  w::label(t->object(), "Text", std::to_string(r.need), TagLayout::kPrice, w::kFontSmall);
  m->forCristalPrices[static_cast<size_t>(c.k - kFirstCoinsBalloon)] = t->object();
}

/// Videos watched of those needed; a video balloon's "GET IT!" takes its place once they are.
ui::Image* video_tag(const Cell& c, const BalloonRule& r) {
  ui::Image* t = tag(c.cells, "VideoTag" + std::to_string(c.k), c.tag_at);
  w::label(t->object(), "Text", "0/" + std::to_string(r.need), TagLayout::kVideoCount,
           w::kFontSmall);
  w::deco(t->object(), "Video", TagLayout::kVideo, {1, 1, 1, 1})->sprite = w::video_icon();
  return t;
}

void video_balloon_tags(const LabelTable& labels, BallonsManager* m, const Cell& c,
                        const BalloonRule& r) {
  const size_t j = static_cast<size_t>(c.k - kFirstVideoBalloon);
  m->videoBallsPrices[j] = video_tag(c, r)->object();
  ui::Text* get = labels.bind(w::label(c.cells, "GetIt" + std::to_string(c.k), "", c.tag_at,
                                       w::kFontSmall + TagLayout::kGetItFontUp, w::kGold),
                              LangsInMenu::Price, kGetItText + static_cast<int>(j));
  w::pulse(get->object(), "pulse", 0.08f, 1.0f)->play_automatically = true;
  get->object()->set_active(false);
  (j == 0 ? m->GetClockText : m->GetCloudText) = get->object();
}

void secret_balloon_tags(BallonsManager* m, const Cell& c, const BalloonRule& r) {
  const size_t j = static_cast<size_t>(c.k - kFirstSecretBalloon);
  ui::Image* t = video_tag(c, r);
  // The coins the secret balloon costs once its videos are watched.
  ui::Image* coins = tag(t->object(), "Coins", TagLayout::kSecretCoins);
  w::deco(coins->object(), "Coin", TagLayout::kSecretCoin, {1, 1, 1, 1})->sprite = w::coin_icon();
  w::label(coins->object(), "Text", std::to_string(r.price), TagLayout::kSecretPrice,
           w::kFontSmall - TagLayout::kSecretPriceFontDown);
  m->secretBallsPrices[j] = t->object();
  // The silhouette carries the balloon's name; the balloon shows once owned.
  Object* black =
      display_balloon(c.group, c.k, {c.centre.x, c.centre.y + L::kBalloonUp}, c.balloon_scale);
  black->get<eng::ShapeRenderer>()->tint = Color{0, 0, 0, 1};
  m->secretBlackBalls[j] = black;
  c.balloon->set_active(false);
}

/// Progress toward the goal; the holder stays on and shows the tag while needed.
void mission_tag(BallonsManager* m, const Cell& c) {
  Object* holder = ui::make_rect(c.cells, "MissionTag" + std::to_string(c.k), c.tag_at)->object();
  ui::Image* t = tag(holder, "Tag", ui::Place::fill());
  t->corner_radius = c.tag_at.size.y * 0.5f;
  w::label(t->object(), "Text", "", ui::Place::fill(), w::kFontSmall);
  auto* mt = holder->add<MissionTag>();
  mt->shop = m;
  mt->k = c.k;
}

/// Balloon k's cell in a group: its tile, the display balloon over it and its tag.
void balloon_cell(const LabelTable& labels, BallonsManager* m, const Group& g, Object* cells,
                  Object* group, int i) {
  const int k = g.ballons[static_cast<size_t>(i)];
  const float cw = cell_width(g);
  Cell c{cells,
         group,
         nullptr,
         k,
         cell_center(g, i),
         L::kBalloonScale * std::min(1.0f, (cw - L::kCellInset) / (L::kCellW - L::kCellInset)),
         w::at({0.5f, 0.5f}, {}, {std::min(L::kTagMaxW, cw - L::kTagInset), L::kTagH})};
  c.tag_at.pos = {c.centre.x, c.centre.y - L::kTagDown};
  ui::Image* tile =
      w::deco(cells, "Cell" + std::to_string(k),
              w::at({0.5f, 0.5f}, c.centre, {cw - L::kCellInset, cell_height(g) - L::kCellInset}),
              Color{1, 1, 1, 0.32f});
  tile->corner_radius = L::kCellCorner;
  c.balloon = display_balloon(group, k, {c.centre.x, c.centre.y + L::kBalloonUp}, c.balloon_scale);
  m->ballons[static_cast<size_t>(k)] = c.balloon;
  const BalloonRule& r = kBalloons[static_cast<size_t>(k)];
  switch (r.way) {
    case BalloonWay::Score:
      score_tag(m, c, r);
      break;
    case BalloonWay::Coins:
      price_tag(m, c, r);
      break;
    case BalloonWay::Videos:
      video_balloon_tags(labels, m, c, r);
      break;
    case BalloonWay::Secret:
      secret_balloon_tags(m, c, r);
      break;
    case BalloonWay::Mission:
      mission_tag(m, c);
      break;
    default:
      break;
  }
}

/// Group gi's panel on the list's content at `x` (its left edge), with its world group of
/// balloons following it; returns the next group's left edge.
float balloon_group(const LabelTable& labels, BallonsManager* m, SnapScrollingShopBallons* list,
                    Object* content, Object* world, size_t gi, float x) {
  const Group& g = kGroups[gi];
  const float gw = group_width(g);
  ui::Image* gp =
      w::deco(content, std::string(g.name) + "Panel",
              w::at({0.5f, 0.5f}, {x + gw * 0.5f, 0}, {gw, L::kListH - L::kGroupInset}), g.color);
  gp->corner_radius = L::kGroupCorner;
  // Child 0 the cells, child 1 the title the list shows above it.
  Object* cells = ui::make_rect(gp->object(), "Cells", ui::Place::fill())->object();
  ui::Text* gt = labels.bind(
      ink(gp->object(), "Title", "", w::at({0.5f, 1}, L::kGroupTitleAt, {gw, L::kGroupTitleH}),
          L::kGroupTitleFont),
      LangsInMenu::Price, g.title);
  gt->object()->set_active(false);  // the list's own title shows it
  list->panels.push_back(gp->object());

  Object* group = follower(world, g.name, gp->object()->get<ui::UIRect>());
  eng::ObjectRef* slots[] = {&m->ballsforScore, &m->ballsforMissions, &m->ballsforCristals,
                             &m->ballsforVideos, &m->ballsforSecret};
  *slots[gi] = group;
  for (size_t i = 0; i < g.ballons.size(); ++i)
    balloon_cell(labels, m, g, cells, group, static_cast<int>(i));
  return x + gw + L::kGroupGap;
}

/// The manager of the collection and its sounds, on the tab.
BallonsManager* balloons_manager(Object* tab, Object* get_coins) {
  tab->add<eng::AudioSource>();  // the balloons' sounds
  auto* m = tab->add<BallonsManager>();
  m->GetCoinsForVideoBut = get_coins;
  m->displayDepth = kShopModelDepth;
  m->clips = {eng::clips().get("unlock"), eng::clips().get("click_select"),
              eng::clips().get("knock_soft")};
  return m;
}

/// The soft backdrop a tab's list stands on.
ui::Image* backdrop(Object* tab, const char* name, Color c) {
  ui::Image* b = w::deco(tab, name, ui::Place::fill(), c);
  b->corner_radius = kBackdropCorner;
  b->gradient = true;
  b->gradient_top = Color{1, 1, 1, 1};
  return b;
}

/// The horizontal list of the groups, its content's local x kept within its limits.
SnapScrollingShopBallons* balloons_list(Object* tab, ui::Text* title, ui::Image* shade,
                                        float content_w) {
  ui::ScrollView* view =
      ui::make_scroll_view(tab, "BalloonsList", L::kList, {content_w, L::kListH}, true);
  view->get_component<ui::Image>()->raycast_target = true;
  ui::UIRect* content = view->content.get();
  content->anchor_min = content->anchor_max = {0.5f, 0.5f};
  content->pivot = {0.5f, 0.5f};
  content->set_anchored_position({content_w * 0.5f - kListW * 0.5f, 0});  // first group at left
  auto* list = content->object()->add<SnapScrollingShopBallons>();
  list->setBalltext = title;
  list->scrollRect = view;
  list->shopPanel = shade->object();
  view->on_drag_started.push_back(w::call(list, &SnapScrollingShopBallons::isScroll, true));
  view->on_drag_ended.push_back(w::call(list, &SnapScrollingShopBallons::isScroll, false));
  // The elastic edges keep the list in; the limit only catches a fling the springs let past.
  list->xLimit =
      kit::child(content->object(), "xLimit", {content_w + kListW * L::kFlingLimit, 0, 0});
  return list;
}

/// The models are drawn over the list, under whatever is drawn after it; taps on them count
/// only where this view is the topmost element.
Object* models_view(ui::ScrollView* view, const char* name, int layer, Object* world) {
  ui::Image* area = ui::make_image(view->object(), name, ui::Place::fill(), {0, 0, 0, 0});
  area->raycast_target = false;
  auto* models = area->object()->add<ui::WorldView>();
  models->layer = layer;
  models->root = world;
  return area->object();
}

BallonsManager* build_balloons_tab(const LabelTable& labels, Object* tab, Object* get_coins) {
  BallonsManager* m = balloons_manager(tab, get_coins);

  // The backdrop that marks the middle and takes the colour of the group there, a lighter
  // band under the title.
  ui::Image* shade = backdrop(tab, "ShopPanel", kGroups[0].color);
  w::deco(tab, "TitleBand", L::kTitleBand, Color{1, 1, 1, 0.35f})->corner_radius =
      L::kTitleBandCorner;
  ui::Text* title =
      ink(tab, "GroupTitle", LangsInMenu::Price(kGroups[0].title), L::kTitle, w::kFontTitle);

  const float content_w = balloons_content_width();
  SnapScrollingShopBallons* list = balloons_list(tab, title, shade, content_w);

  // The world side: one group object over each group panel, the balloons on it.
  Object* world = eng::engine().create_object("ShopBalloonModels");
  m->ballons.assign(keys::kBalloonCount, {});
  m->BallonForScorePrice.assign(kScoreBalloons, {});
  float x = L::kLead - content_w * 0.5f;
  for (size_t gi = 0; gi < std::size(kGroups); ++gi)
    x = balloon_group(labels, m, list, list->object(), world, gi, x);
  m->BallSelectedImg = selection_marker(m->ballsforScore.get());

  m->tapArea = models_view(list->scrollRect.get(), "BalloonsView", kShopModelsLayer, world);
  return m;
}

/// The information panel over the balloons tab: what a balloon still needs, with an OK
/// button or, for video balloons, a watch button (the wait label while no video is ready).
void build_missions_panel(const LabelTable& labels, Object* tab, BallonsManager* m) {
  using ML = MissionsLayout;
  ui::Image* dim = ui::make_panel(tab, "MissionsPanel", Color{0.03f, 0.05f, 0.16f, 0.5f});
  dim->corner_radius = kBackdropCorner;
  dim->shape = ui::ImageShape::RoundedRect;
  Object* card = w::card(dim->object(), "Card", ML::kCard)->object();
  w::ribbon(card, ML::kRibbon, Color::rgba8(255, 150, 60), Color::rgba8(255, 206, 90),
            ML::kRibbonCorner);
  w::badge(card, "Icon", ML::kBadge, w::kOrange, lock_icon(), ML::kBadgeInset);
  ui::Text* msg = ink(card, "MissionsText", "", ML::kText, w::kFontBody - ML::kTextFontDown);
  msg->wrap = true;
  m->MissionsText = msg;
  m->YUPBut = w::round_button(card, "YUPBut", ML::kOk, w::kGreen, check_icon(),
                              w::call(m, &BallonsManager::YUPButton))
                  ->object();
  ui::Button* watch = w::gradient_button(card, "WatchVideoBut", "", ML::kWatch, w::kGreen,
                                         w::call(m, &BallonsManager::WatchVideoBalloons));
  labels.bind(w::label_of(watch), LangsInMenu::Price, kWatchText);
  w::deco(watch->object(), "Video", ML::kWatchVideo, {1, 1, 1, 1})->sprite = w::video_icon();
  watch->object()->set_active(false);
  m->watchVideoButton = watch->object();
  ui::Text* wait =
      labels.bind(ink(card, "WaitText", "", ML::kWait, w::kFontBody - ML::kWaitFontDown),
                  LangsInMenu::Price, kWaitText);
  wait->color = Color::rgba8(120, 120, 150);
  wait->object()->set_active(false);
  m->waitText = wait->object();
  // Closing is always possible, also while a video is on offer.
  w::round_button(card, "MissionsClose", ML::kClose, Color::rgba8(240, 90, 90), cross_icon(),
                  w::call(m, &BallonsManager::YUPButton));
  m->MissionsPanel = dim->object();
  dim->object()->set_active(false);
}

// ---------------------------------------------------------------------------------------
// Tools tab

/// A snapping list's scroll view whose content puts item 0 in the middle at local x = 0,
/// the next ones `spacing` apart.
ui::UIRect* centred_content(ui::ScrollView* view, float content_w) {
  ui::UIRect* content = view->content.get();
  content->anchor_min = content->anchor_max = {0.5f, 0.5f};
  content->pivot = {(kListW * 0.5f) / content_w, 0.5f};
  content->set_anchored_position({0, 0});
  return content;
}

SnapScrollingShopInstuments* tools_list(Object* tab, ShopPanel& out) {
  using TL = ToolsLayout;
  const int n = art::kToolKinds;
  const float content_w = kListW + (n - 1) * TL::kSpacing;
  ui::ScrollView* view = ui::make_scroll_view(
      tab, "ToolsList", TL::kList, {content_w, TL::kContentH}, true, Color{1, 1, 1, 0.18f});
  view->get_component<ui::Image>()->corner_radius = TL::kListCorner;
  view->get_component<ui::Image>()->shape = ui::ImageShape::RoundedRect;
  ui::UIRect* content = centred_content(view, content_w);
  auto* list = content->object()->add<SnapScrollingShopInstuments>();
  list->instrCount = n;
  list->instrPanOffset = TL::kSpacing;
  list->instrScaleOffset = kListScaleOffset;
  list->snapSpeed = kListSnapSpeed;
  list->scaleSpeed = kListScaleSpeed;
  list->contentY = 0;
  view->on_drag_started.push_back(w::call(list, &SnapScrollingShopInstuments::Scrolling, true));
  view->on_drag_ended.push_back(w::call(list, &SnapScrollingShopInstuments::Scrolling, false));
  out.tools_list = list;
  out.tools_view = view;
  return list;
}

/// Tool i's slot on the list and its world model, which follows the slot.
void tool_slot(SnapScrollingShopInstuments* list, Object* world, int i, ShopPanel& out) {
  using TL = ToolsLayout;
  Object* content = list->object();
  // Anchored at the content's pivot, so an item's local x is its place in the list.
  const ui::UIRect* c = content->get<ui::UIRect>();
  Object* slot = ui::make_rect(content, "ToolSlot" + std::to_string(i),
                               w::at(c->pivot, {i * TL::kSpacing, TL::kSlotY}, TL::kSlotSize))
                     ->object();
  list->instuments.push_back(slot);
  out.tool_slots.push_back(slot);
  Object* holder =
      follower(world, std::string(art::kToolNames[i]) + "Slot", slot->get<ui::UIRect>());
  Object* tool = eng::engine().create_object(art::kToolNames[i], holder);
  kit::make_tool_model(tool, i, TL::kModelScale);
  set_layer(tool, kShopToolsLayer);
  out.tool_models.push_back(tool);
}

void build_tools_tab(Object* tab, ShopPanel& out) {
  backdrop(tab, "ToolsBackdrop", Color::rgba8(150, 205, 255));
  out.tool_name = w::label(tab, "InstrNameText", "", ToolsLayout::kName, w::kFontTitle);
  SnapScrollingShopInstuments* list = tools_list(tab, out);
  Object* world = eng::engine().create_object("ShopToolModels");
  for (int i = 0; i < art::kToolKinds; ++i) tool_slot(list, world, i, out);
  models_view(out.tools_view, "ToolsView", kShopToolsLayer, world);
  out.tool_buttons = ui::make_rect(tab, "ToolsButtons", ToolsLayout::kButtons)->object();
}

// ---------------------------------------------------------------------------------------
// Locations tab

// Stand-in faces of the six locations until their previews are drawn: the sky of each.
const Color kLocationSky[keys::kLocationCount][2] = {
    {Color::rgba8(118, 200, 255), Color::rgba8(210, 240, 255)},
    {Color::rgba8(255, 140, 90), Color::rgba8(255, 214, 140)},
    {Color::rgba8(30, 40, 90), Color::rgba8(90, 90, 170)},
    {Color::rgba8(20, 90, 150), Color::rgba8(60, 170, 210)},
    {Color::rgba8(50, 120, 70), Color::rgba8(150, 210, 130)},
    {Color::rgba8(200, 225, 245), Color::rgba8(255, 255, 255)},
};

SnapScrollingShopLocations* locations_list(Object* tab, ShopPanel& out) {
  using LL = LocationsLayout;
  const int n = keys::kLocationCount;
  const float content_w = kListW + (n - 1) * LL::kSpacing;
  ui::ScrollView* view =
      ui::make_scroll_view(tab, "LocationsList", LL::kList, {content_w, LL::kContentH}, true);
  ui::UIRect* content = centred_content(view, content_w);
  auto* list = content->object()->add<SnapScrollingShopLocations>();
  list->locCount = n;
  list->locScaleOffset = kListScaleOffset;
  list->snapSpeed = kListSnapSpeed;
  list->scaleSpeed = kListScaleSpeed;
  view->on_drag_started.push_back(w::call(list, &SnapScrollingShopLocations::Scrolling, true));
  view->on_drag_ended.push_back(w::call(list, &SnapScrollingShopLocations::Scrolling, false));
  out.locations_list = list;
  out.locations_view = view;
  return list;
}

/// Location i's picture on the list; child 0 is the lock overlay, shown by the locations tab
/// while the location is not owned.
void location_item(SnapScrollingShopLocations* list, int i, ShopPanel& out) {
  using LL = LocationsLayout;
  Object* content = list->object();
  const ui::UIRect* c = content->get<ui::UIRect>();
  ui::Image* pic = ui::make_image(content, "LocationItem" + std::to_string(i),
                                  w::at(c->pivot, {i * LL::kSpacing, 0}, LL::kPicture),
                                  kLocationSky[i][0], ui::ImageShape::RoundedRect);
  pic->corner_radius = LL::kPictureCorner;
  pic->gradient = true;
  pic->gradient_top = kLocationSky[i][1];
  pic->outline_color = Color{1, 1, 1, 0.9f};
  pic->outline_width = LL::kPictureRim;
  pic->raycast_target = false;
  ui::Image* lock = w::deco(pic->object(), "Lock", ui::Place::fill(), Color{0, 0, 0, 0.45f},
                            ui::ImageShape::RoundedRect);
  lock->corner_radius = LL::kPictureCorner;
  w::deco(lock->object(), "Icon", w::at({0.5f, 0.5f}, {0, 0}, LL::kLockIcon), {1, 1, 1, 1})
      ->sprite = lock_icon();
  lock->object()->set_active(false);
  list->Locations.push_back(pic->object());
  out.location_items.push_back(pic->object());
}

void build_locations_tab(Object* tab, ShopPanel& out) {
  backdrop(tab, "LocationsBackdrop", Color::rgba8(170, 225, 160));
  SnapScrollingShopLocations* list = locations_list(tab, out);
  for (int i = 0; i < keys::kLocationCount; ++i) location_item(list, i, out);
  out.location_buttons =
      ui::make_rect(tab, "LocationsButtons", LocationsLayout::kButtons)->object();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The pages

BallonsManager* fill_balloons_page(Object* page, Object* get_coins_button) {
  eng::Engine::BuildScope scope;
  // The labels made for the page follow the language through one ShopLabels on it.
  const LabelTable labels{page->add<ShopLabels>()};
  BallonsManager* m = build_balloons_tab(labels, page, get_coins_button);
  build_missions_panel(labels, page, m);
  return m;
}

void fill_tools_page(Object* page, ShopPanel& out) {
  eng::Engine::BuildScope scope;
  build_tools_tab(page, out);
}

void fill_locations_page(Object* page, ShopPanel& out) {
  eng::Engine::BuildScope scope;
  build_locations_tab(page, out);
}

// ---------------------------------------------------------------------------------------
// The shop

Object* add_new_badge(Object* button, const char* name) {
  ui::Image* b = w::deco(button, name, NewBadgeLayout::kBadge, Color::rgba8(240, 60, 70),
                         ui::ImageShape::Circle);
  b->outline_color = Color{1, 1, 1, 1};
  b->outline_width = NewBadgeLayout::kRim;
  w::label(b->object(), "Text", "!", ui::Place::fill(), NewBadgeLayout::kFont);
  w::pulse(b->object(), "pulse", 0.12f, 0.9f)->play_automatically = true;
  b->object()->set_active(false);
  return b->object();
}

ShopHeader add_shop_header(Object* card) {
  using HL = HeaderLayout;
  eng::Engine::BuildScope scope;
  ShopHeader out;
  // The coins, at the left end of the title band.
  ui::Image* coins = tag(card, "ShopCoins", HL::kCoins);
  w::deco(coins->object(), "Coin", HL::kCoinsIcon, {1, 1, 1, 1})->sprite = w::coin_icon();
  out.coins_text = w::label(coins->object(), "Count", std::to_string(MoneyScript::intCristals),
                            HL::kCoinsCount, w::kFontBody);
  out.coins_text->shrink_to_fit = true;
  out.coins_text->object()->add<ShopCoins>();
  // 12 coins for a video, at the right end, where the shop points when coins are short.
  ui::Image* body = ui::make_image(card, "ShopGetCoinsBut", HL::kGetCoins,
                                   Color::rgba8(0, 219, 255), ui::ImageShape::RoundedRect);
  body->corner_radius = HL::kGetCoinsCorner;
  body->outline_color = Color{0.0f, 0.2f, 0.35f, 0.35f};
  body->outline_width = HL::kGetCoinsRim;
  Object* gc = body->object();
  w::deco(gc, "Video", HL::kGetCoinsVideo, {1, 1, 1, 1})->sprite = w::video_icon();
  w::deco(gc, "Coin", HL::kGetCoinsCoin, {1, 1, 1, 1})->sprite = w::coin_icon();
  w::pulse(gc, "pulse", 0.1f, 0.8f);  // played while the shop urges coins
  auto* ads = gc->add<AdsUICtrl>();
  ads->GetCoinsForVideoBut = gc;
  gc->add<ui::Button>()->on_click.push_back(w::call(ads, &AdsUICtrl::GetCoinsForVideo));
  out.get_coins_button = gc;
  return out;
}

// ---------------------------------------------------------------------------------------
// The notice

namespace {

/// The balloons the notice can announce, over the card's badge: the one whose notice text is
/// shown turns there.
void notice_balloons(Object* badge, NoticeBalloon* pick) {
  Object* world = eng::engine().create_object("NoticeModels");
  Object* holder = follower(world, "NoticeBalloonSlot", badge->get<ui::UIRect>());
  for (int k = keys::kFirstNotice; k <= keys::kLastNotice; ++k) {
    Object* b = eng::engine().create_object(art::kBalloonNames[k], holder);
    b->set_local_scale(Vec3{1, 1, 1} * NoticeLayout::kBalloonScale);
    b->set_local_position(NoticeLayout::kBalloonAt);
    auto* r = kit::renderer(b, kit::kOrderBalloon);
    art::draw_balloon(*r, k);
    r->layer = kNoticeModelsLayer;
    r->tint = kBalloons[static_cast<size_t>(k)].owned;
    b->set_active(false);
    pick->models.push_back(b);
  }
  ui::Image* view = w::deco(badge, "View", ui::Place::fill(), {0, 0, 0, 0});
  auto* models = view->object()->add<ui::WorldView>();
  models->layer = kNoticeModelsLayer;
  models->root = world;
  models->clip_to_rect = false;
}

}  // namespace

UnlockedInfromation* fill_unlock_notice(Object* panel, Object* card, ui::Text* informText,
                                        Object* buttons, BallonsManager* shop, Object* balloons_tab,
                                        Object* shop_button) {
  eng::Engine::BuildScope scope;
  // The balloon itself, over the card's badge.
  Object* badge = card->find_child("NoticeBadge");
  if (Object* icon = badge ? badge->find_child("Icon") : nullptr) icon->set_active(false);
  auto* pick = card->add<NoticeBalloon>();
  pick->text = informText;
  if (badge) notice_balloons(badge, pick);
  // The notices live on the panel's parent, which stays on: the badges follow the counters
  // while the notice is closed.
  Object* host = panel->parent() ? panel->parent() : panel;
  auto* info = host->add<UnlockedInfromation>();
  info->ballonsManager = shop;
  info->informText = informText;
  info->UnlockedInformationPanel = panel;
  if (balloons_tab) info->hasNewBallImg = add_new_badge(balloons_tab, "NewBalloonsBadge");
  if (shop_button) info->shopHasnew = add_new_badge(shop_button, "NewThingsBadge");
  w::round_button(buttons ? buttons : card, "GotIt", NoticeLayout::kGotIt, w::kGreen, check_icon(),
                  w::call(info, &UnlockedInfromation::GotIt));
  return info;
}

}  // namespace game::menu
