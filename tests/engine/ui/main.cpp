/*
 * Starts the UI tests through the shared runner, passing it the input, render and UI registration
 * functions.
 */
#include "engine/input/register_input.hpp"
#include "engine/render/register_render.hpp"
#include "engine/ui/register_ui.hpp"
#include "tests/support/test_main.hpp"

int main(int argc, char** argv) {
  return ef::test::RunTests(argc, argv, {ef::RegisterInput, ef::RegisterRender, ef::RegisterUi});
}
