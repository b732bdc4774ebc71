// Duo Chess in the browser: the page calls duo_start once the font is in.

#include <emscripten.h>

#include "Assets/Game.h"
#include "Assets/Scenes/Style.h"
#include "Platform/Web/WebBackend.h"
#include "Platform/World.h"

extern "C" EMSCRIPTEN_KEEPALIVE void duo_start()
{
    duo::web::App app;
    app.Register = [](duo::World& world) { duochess::RegisterScenes(world); };
    app.FirstScene = [](const duo::World& world) { return std::string(duochess::FirstScene(world)); };
    app.Background = duochess::style::Background;
    duo::web::RunInPage(std::move(app));
}
