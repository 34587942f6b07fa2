/*
 * Starts the state tests with a smaller set of modules, leaving out physics, animation, audio and
 * play, because no level is played here.
 */
#include "engine/input/register_input.hpp"
#include "engine/platform/register_platform.hpp"
#include "engine/render/register_render.hpp"
#include "engine/ui/register_ui.hpp"
#include "game/ads/register_ads.hpp"
#include "game/state/register_state.hpp"
#include "tests/support/test_main.hpp"

int main(int argc, char** argv) {
  return ef::test::RunTests(argc, argv,
                            {ef::RegisterInput, ef::RegisterPlatform, ef::RegisterRender, ef::RegisterUi,
                             ef::RegisterAds, ef::RegisterState});
}
