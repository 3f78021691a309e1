// The game in a browser page: WebGL 2 on the page's canvas, content and fonts
// from the packed file system, the store in the page's storage, sound through
// Web Audio, and the frame loop run once per animation frame. The page
// (site/loader.js) calls the exported stackyard_* functions.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/FrameLoop.h"
#include "app/render/FrameRenderer.h"
#include "app/runtime/GameSession.h"
#include "app/sim/Json.h"
#include "app/web/BrowserStore.h"
#include "app/web/WebAudioBackend.h"
#include "app/web/WebHost.h"
#include "app/window/AppOverlay.h"
#include "game/view/GameView.h"
#include "platform/scene/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard::app {

namespace {

constexpr const char* kCanvas = "#canvas";

// clang-format off
EM_JS(void, ConsoleWarn, (const char* line), { console.warn(UTF8ToString(line)); });
EM_JS(void, ConsoleError, (const char* line), { console.error(UTF8ToString(line)); });
EM_JS(void, PageEvent, (const char* json), {
    if (Module.onGameEvent) {
        Module.onGameEvent(JSON.parse(UTF8ToString(json)));
    }
});
EM_JS(void, Vibrate, (int milliseconds), {
    if (navigator.vibrate) {
        navigator.vibrate(milliseconds);
    }
});
// clang-format on

// Every progression event goes to the page too (its test hook keeps them).
class PageAnalytics : public Analytics {
public:
    void ProgressionEvent(ProgressionStatus status, const std::string& name) override {
        const std::string json = std::string("{\"event\":\"progression\",\"status\":") +
                                 JsonString(ToString(status)) + ",\"name\":" + JsonString(name) +
                                 "}";
        PageEvent(json.c_str());
    }
};

// navigator.vibrate where the browser has it (Android); elsewhere only counted.
class PageHaptics : public Haptics {
protected:
    void Pulse(ImpactStrength strength) override {
        Vibrate(strength == ImpactStrength::Heavy    ? 60
                : strength == ImpactStrength::Medium ? 30
                                                     : 12);
    }
};

glm::ivec2 CanvasPixels() {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    return {width, height};
}

struct WebGame {
    std::unique_ptr<GameSession> session;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    WebAudioBackend* sound = nullptr;
    BrowserStore* store = nullptr;
    int savesInFlight = 0;  // play waits for them to be committed
    std::unique_ptr<AppOverlay> overlay;
    std::unique_ptr<FrameRenderer> renderer;
    std::unique_ptr<WebHost> host;
    std::unique_ptr<FrameLoop> loop;
    std::string probe;  // the last text stackyard_probe returned
};

std::unique_ptr<WebGame> game;

// A renderer for the current context, or null with the reason logged.
std::unique_ptr<FrameRenderer> MakeRenderer(const std::function<void(const std::string&)>& warn) {
    auto renderer = std::make_unique<FrameRenderer>();
    std::string error;
    if (!renderer->Init(error)) {
        ConsoleError(("stackyard: " + error).c_str());
        return nullptr;
    }
    renderer->SetSearchRoot(game->session->contentDir());
    renderer->SetWarn(warn);
    return renderer;
}

void Warn(const std::string& line) {
    ConsoleWarn(("stackyard: " + line).c_str());
}

void Frame() {
    if (!game) {
        return;
    }
    if (!game->loop->RunOneFrame()) {
        emscripten_cancel_main_loop();
    }
}

int Start(int sampleRate, bool keepTargetRate) {
    const auto warn = &Warn;

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.antialias = true;  // multisampled edges; the browser picks the sample count
    attributes.premultipliedAlpha = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        ConsoleError("stackyard: no WebGL 2 context on the page's canvas");
        return 1;
    }

    game = std::make_unique<WebGame>();
    WebGame* web = game.get();
    web->context = context;
    SessionOptions options;
    options.contentDir = "/content";
    options.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0);
    options.screenSize = glm::vec2(glm::max(CanvasPixels(), glm::ivec2(1)));
    // Every save holds play until the page says it is committed.
    BrowserStore::Storage storage = BrowserStore::PageStorage();
    storage.write = [write = std::move(storage.write)](const std::string& text) {
        if (!write(text)) {
            return false;
        }
        if (game && game->savesInFlight++ == 0 && game->host) {
            game->host->SetHold(WebHost::kSaving, true);
        }
        return true;
    };
    auto store = std::make_unique<BrowserStore>(std::move(storage), warn);
    web->store = store.get();
    options.store = std::move(store);
    options.analytics = std::make_unique<PageAnalytics>();
    options.haptics = std::make_unique<PageHaptics>();
    auto audio = std::make_unique<WebAudioBackend>(sampleRate);
    web->sound = audio.get();
    options.audio = std::move(audio);

    std::vector<std::string> errors;
    web->session = GameSession::Open(std::move(options), errors);
    if (!web->session) {
        for (const std::string& line : errors) {
            ConsoleError(line.c_str());
        }
        ConsoleError("stackyard: can't start the game");
        game.reset();
        return 1;
    }
    // The page times its start with this (content read, the renderer next).
    PageEvent("{\"event\":\"content-read\"}");
    Engine& engine = web->session->engine();
    web->overlay = std::make_unique<AppOverlay>(engine);

    web->renderer = MakeRenderer(warn);
    if (!web->renderer) {
        game.reset();
        return 1;
    }

    web->host = std::make_unique<WebHost>(
        web->renderer.get(), [] { return emscripten_get_now() / 1000.0; }, &CanvasPixels);
    if (web->savesInFlight > 0) {
        web->host->SetHold(WebHost::kSaving, true);
    }
    web->host->SetKeepTargetRate(keepTargetRate);
    web->host->onFirstDraw = [] { PageEvent("{\"event\":\"first-frame\"}"); };
    web->loop = std::make_unique<FrameLoop>(engine, *web->host);
    emscripten_set_main_loop(&Frame, 0, false);
    return 0;
}

// A JSON snapshot for the page's test hook: the frame, progress, the player's
// position and the screen canvases' widgets (pixels, bottom-left origin).
std::string Probe() {
    Engine& engine = game->session->engine();
    std::ostringstream json;
    json << "{\"frame\":" << engine.time.frameNumber;
    const glm::vec2 screen = engine.input.ScreenSize();
    json << ",\"screen\":[" << screen.x << "," << screen.y << "]";
    json << ",\"money\":" << engine.store->GetInt("Money")
         << ",\"level\":" << engine.store->GetInt("Level");
    const GameView view(engine);
    json << ",\"running\":" << (view.running() ? "true" : "false");
    json << ",\"muted\":" << (game->sound->muted() ? "true" : "false");
    if (const std::optional<GameView::Carrier> player = view.player()) {
        const glm::vec3 at = player->position;
        json << ",\"player\":[" << at.x << "," << at.y << "," << at.z << "]";
    }
    json << ",\"widgets\":[";
    const char* separator = "";
    if (const UiSystem* ui = engine.FindSystem<UiSystem>()) {
        for (const UiDrawItem& item : ui->drawList()) {
            if (!item.rect || !item.canvas || item.canvas->worldSpace) {
                continue;
            }
            const UiRect& r = item.screenRect;
            const bool pressable = item.rect->sceneObject().FindComponent<Pressable>() != nullptr;
            json << separator << "{\"name\":" << JsonString(item.rect->sceneObject().name)
                 << ",\"rect\":[" << r.min.x << "," << r.min.y << "," << r.size.x << "," << r.size.y
                 << "],\"alpha\":" << item.color.a
                 << ",\"pressable\":" << (pressable ? "true" : "false") << "}";
            separator = ",";
        }
    }
    json << "]}";
    return json.str();
}

}  // namespace

}  // namespace stackyard::app

using stackyard::app::game;
using stackyard::app::WebHost;

extern "C" {

// Starts the game; the page's audio runs at `sampleRate`; `uncapped` 1 runs a
// frame on every animation frame (see WebHost). 0 when running.
EMSCRIPTEN_KEEPALIVE int stackyard_start(int sampleRate, int uncapped) {
    return stackyard::app::Start(sampleRate, uncapped == 0);
}

// action: 0 press, 1 move, 2 release; canvas pixels, origin top-left.
EMSCRIPTEN_KEEPALIVE void stackyard_pointer(int action, float x, float y) {
    if (game && action >= 0 && action <= 2) {
        game->host->QueuePointer(static_cast<WebHost::PointerAction>(action), {x, y});
    }
}

// The canvas's safe insets in canvas pixels: left, top, right, bottom.
EMSCRIPTEN_KEEPALIVE void stackyard_safe_area(float left, float top, float right, float bottom) {
    if (game) {
        game->host->SetSafeInsets({left, top, right, bottom});
    }
}

EMSCRIPTEN_KEEPALIVE void stackyard_set_hidden(int hidden) {
    if (game) {
        game->host->SetHidden(hidden != 0);
    }
}

// 1 while the page asks a phone held sideways to be turned upright.
EMSCRIPTEN_KEEPALIVE void stackyard_set_turned(int turned) {
    if (game) {
        game->host->SetHold(WebHost::kTurned, turned != 0);
    }
}

// A save the page started has been committed (1) or refused (0).
EMSCRIPTEN_KEEPALIVE void stackyard_save_done(int ok) {
    if (!game) {
        return;
    }
    game->store->WriteFinished(ok != 0);
    if (game->savesInFlight > 0 && --game->savesInFlight == 0) {
        game->host->SetHold(WebHost::kSaving, false);
    }
}

// The page's GL context is gone (a GPU reset, memory pressure): play stops
// and the GL objects, which went with it, are let go.
EMSCRIPTEN_KEEPALIVE void stackyard_context_lost() {
    if (game) {
        game->host->SetHold(WebHost::kContextLost, true);
        game->host->SetRenderer(nullptr);
        game->renderer.reset();
    }
}

// The context is back: everything drawn is made again. 0 when play goes on.
EMSCRIPTEN_KEEPALIVE int stackyard_context_restored() {
    if (!game) {
        return 1;
    }
    if (emscripten_webgl_make_context_current(game->context) != EMSCRIPTEN_RESULT_SUCCESS) {
        return 1;
    }
    game->renderer = stackyard::app::MakeRenderer(&stackyard::app::Warn);
    if (!game->renderer) {
        return 1;
    }
    game->host->SetRenderer(game->renderer.get());
    game->host->SetHold(WebHost::kContextLost, false);
    return 0;
}

// Interleaved stereo samples for the page's audio node; valid until the next call.
EMSCRIPTEN_KEEPALIVE const float* stackyard_mix_audio(int frames) {
    static const float silence[2] = {0.0f, 0.0f};
    return game ? game->sound->Mix(frames) : silence;
}

EMSCRIPTEN_KEEPALIVE const char* stackyard_probe() {
    if (!game) {
        return "null";
    }
    game->probe = stackyard::app::Probe();
    return game->probe.c_str();
}

}  // extern "C"

int main() {
    // The page calls stackyard_start once its audio sample rate is known; the
    // runtime stays alive after main for the animation-frame loop.
    return 0;
}
