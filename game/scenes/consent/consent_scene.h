// The consent scene (build index 4, "Consent"): our local ad service's one question, asked
// on the first launch before the menu.
#pragma once

namespace game {

/// Builds the consent question: the game's name over the sky, a card saying what the game
/// keeps and where its videos come from, and the one answer button ("ConsentAnswer").
void build_consent_scene();

}  // namespace game
