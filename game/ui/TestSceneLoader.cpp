/*
 * Steps through the build by index, counting from whichever scene is active at the call.
 */
#include "game/ui/TestSceneLoader.h"

void TestSceneLoader::LoadNextScene() {
    Engine& engine = Engine::Current();
    engine.LoadScene(engine.ActiveScene().BuildIndex() + 1);
}
