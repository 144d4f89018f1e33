// The menu scene (build index 5, "Menu") and the builders of its parts. The scene builder
// lists the menu top to bottom; each part is made by one function here, so the engineer who
// fills a part (the shop's tabs, the unlock notice, the gift, the level list's managers)
// changes that function alone.
//
// Object names a script can click (`F click NAME`) are listed in the README.
#pragma once

#include <array>

#include "engine/core/object.h"
#include "game/state/saved_keys.h"

class MenuUI;
class MyLangSystem;
class SettingsScript;

namespace eng::ui {
class Canvas;
class Image;
class Text;
}  // namespace eng::ui

namespace game {

/// Builds the menu scene into the running scene (called by the scene manager).
void build_menu_scene();

namespace menu {

/// What every part builder gets: the interface root, the menu's component and the language
/// component that relabels the menu (register a label with MyLangSystem::put).
struct Parts {
  eng::ui::Canvas* canvas = nullptr;
  /// The canvas less the screen's unsafe edges (widgets::safe_area): the top bar's buttons
  /// sit in it.
  eng::Object* safe = nullptr;
  MenuUI* menu = nullptr;
  MyLangSystem* lang = nullptr;
  /// The main camera, which carries the menu's managers (the gift's PresentUI).
  eng::Object* camera = nullptr;
};

// ---- the level list ----------------------------------------------------------------------

/// The level list panel ("LevelScroll"): a card of 15 buttons "LevelBut0" … "LevelBut14",
/// three in a row. Each button is an image with a Button, and its children in this order:
/// "Star0", "Star1", "Star2" (images; an unearned star shows widgets::star_slot_icon(), an
/// earned one widgets::star_icon()), "Num" (the level's number from 1, a text), "Lock" (the
/// lock sign), "Badge" (shown once the level has three stars). Its Animation holds the clip
/// "LevelButAnim" (not playing). A click calls MenuUI::SetLevelNum(n), then
/// MenuUI::LoadLevel(1). The locked look: body colour kLevelLocked, stars and number hidden,
/// lock shown; button 0 has the unlocked look.
struct LevelList {
  eng::Object* panel = nullptr;
  /// A switched-on object beside the panel ("LevelListManagers") that starts with the menu,
  /// so what sits on it loads the level state at every menu start, not only when the list is
  /// first opened (MenuUI::LoadLevel needs UnlockedLevels for the arcade button too).
  eng::Object* managers = nullptr;
  std::array<eng::ui::Image*, keys::kLevelCount> buttons{};
  /// The message shown instead of the buttons when the level list cannot be read.
  eng::Object* unavailable = nullptr;
};
LevelList build_level_list(const Parts& p);

/// The one place where the levels mode attaches LevelsManager and StarsManager to the level
/// list (on list.managers), with LevelsImgs = list.buttons: at every menu start they load
/// the unlock state, the opened-marks and the saved stars, open the unlocked buttons, draw
/// their stars and badges, and keep a level whose file was refused locked and deaf.
void attach_level_managers(const LevelList& list);

// ---- frames other parts fill --------------------------------------------------------------

/// The shop panel ("ShopPanel"): a card titled with menu word 2, a close button
/// ("ShopClose"), a tab strip ("ShopTabs": "BalloonsTab", "ToolsTab", "LocationsTab") and
/// the three pages it switches ("BalloonsPage", "ToolsPage" and the locations panel
/// "LocPan"), each made by its own function below. Returns the panel (off).
eng::Object* build_shop_panel(const Parts& p);
/// The balloons page: empty until the balloon collection fills it.
eng::Object* build_balloons_page(const Parts& p, eng::Object* pages);
/// The tools page: empty until the tools shop fills it.
eng::Object* build_tools_page(const Parts& p, eng::Object* pages);
/// The locations panel (MenuUI::LocPan): empty until the locations shop fills it.
eng::Object* build_locations_panel(const Parts& p, eng::Object* pages);
/// The new-unlock notice ("UnlockPanel", MenuUI::unlockPan): a card with a star badge, an
/// empty text "informText" and an empty row "NoticeButtons". Returns the panel (off).
eng::Object* build_unlock_notice(const Parts& p);
/// The gift button ("GiftButton") under the settings button, in the safe area, with the
/// countdown "GiftTime" (or "READY!") whose parent, the button, pulses (clip "GiftPulse") once
/// the gift is ready; the gift panel ("GiftPanel": "CollectGift", "CollectGiftX2"); the
/// PresentUI on the camera, which makes the one gift timer on the first menu start.
eng::Object* build_gift_button(const Parts& p);

// ---- the menu's own panels -------------------------------------------------------------------

/// The settings panel ("SettingsPanel") with its SettingsScript.
SettingsScript* build_settings_panel(const Parts& p);
/// The question before the reset ("ResetPanel": "ResetErase", "ResetCancel").
eng::Object* build_reset_panel(const Parts& p);
/// The control-scheme hint ("CtrlChooseTutorPan", closed by "TutorOk").
eng::Object* build_control_hint(const Parts& p);

/// The unlocked look's body colour and the locked one.
extern const eng::Color kLevelLocked;

}  // namespace menu
}  // namespace game
