/*
 * Runs the online tests through RunTests, handing it the game's RegisterGame.
 */
#include "apps/emberfrost/game_setup.hpp"
#include "tests/support/test_main.hpp"

int main(int argc, char** argv) { return ef::test::RunTests(argc, argv, {ef::RegisterGame}); }
