/*
 * Starts the tests through the shared RunTests, giving it RegisterAudio as the one registration
 * function.
 */
#include "engine/audio/register_audio.hpp"
#include "tests/support/test_main.hpp"

int main(int argc, char** argv) { return ef::test::RunTests(argc, argv, {ef::RegisterAudio}); }
