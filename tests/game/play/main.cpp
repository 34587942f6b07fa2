/*
 * Starts the play tests with the registration functions of the engine modules and of the game's
 * own, physics, animation, audio, mechanics and play among them, since these tests run whole
 * levels.
 */
#include "engine/animation/register_animation.hpp"
#include "engine/audio/register_audio.hpp"
#include "engine/input/register_input.hpp"
#include "engine/physics/register_physics.hpp"
#include "engine/platform/register_platform.hpp"
#include "engine/render/register_render.hpp"
#include "engine/ui/register_ui.hpp"
#include "game/ads/register_ads.hpp"
#include "game/localization/register_localization.hpp"
#include "game/mechanics/register_mechanics.hpp"
#include "game/play/register_play.hpp"
#include "game/state/register_state.hpp"
#include "tests/support/test_main.hpp"

// The result of `RunTests` becomes the exit code, so a test runner can see failures.
int main(int argc, char** argv) {
  return ef::test::RunTests(
      argc, argv,
      {ef::RegisterInput, ef::RegisterPlatform, ef::RegisterPhysics, ef::RegisterRender,
       ef::RegisterAnimation, ef::RegisterUi, ef::RegisterAudio, ef::RegisterAds, ef::RegisterState,
       ef::RegisterLocalization, ef::RegisterMechanics, ef::RegisterPlay});
}
