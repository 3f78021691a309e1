#include "app/sim/TraceWriter.h"

#include <unordered_map>

#include "app/sim/Json.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"

namespace stackyard::app {

namespace {

class TracingAnalytics : public Analytics {
public:
    TracingAnalytics(std::unique_ptr<Analytics> inner, TraceWriter& trace)
        : inner_(std::move(inner)), trace_(trace) {}
    void ProgressionEvent(ProgressionStatus status, const std::string& name) override {
        trace_.Write("analytics", ",\"status\":" + JsonString(ToString(status)) +
                                      ",\"name\":" + JsonString(name));
        inner_->ProgressionEvent(status, name);
    }

private:
    std::unique_ptr<Analytics> inner_;
    TraceWriter& trace_;
};

class TracingStore : public KeyValueStore {
public:
    TracingStore(std::unique_ptr<KeyValueStore> inner, TraceWriter& trace)
        : inner_(std::move(inner)), trace_(trace) {}
    int GetInt(const std::string& key) const override { return inner_->GetInt(key); }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    // Written once the store has taken the value, and flushed: a run killed at any moment leaves a
    // trace whose store lines are writes the store had acknowledged.
    void SetInt(const std::string& key, int value) override {
        inner_->SetInt(key, value);
        trace_.Write("store",
                     ",\"key\":" + JsonString(key) + ",\"value\":" + std::to_string(value));
        trace_.Flush();
    }

private:
    std::unique_ptr<KeyValueStore> inner_;
    TraceWriter& trace_;
};

std::string TextOf(const Graphic& graphic) {
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        return text->text;
    }
    if (const auto* rich = dynamic_cast<const RichText*>(&graphic)) {
        return rich->text;
    }
    return {};
}

bool Shown(const SceneObject& object, const FadeGroup* group) {
    return object.activeInTree() && (!group || !group->enabled() || group->alpha > 0.0f);
}

}  // namespace

std::string TraceWriter::PathOf(const SceneObject& object) {
    std::string path = object.name;
    for (const SceneObject* node = object.parent(); node; node = node->parent()) {
        path = node->name + "/" + path;
    }
    return path;
}

void TraceWriter::Attach(Engine& engine) {
    engine_ = &engine;
    auto previous = std::move(engine.log.listener);
    engine.log.listener = [this, previous](const std::string& line) {
        Write("log", ",\"line\":" + JsonString(line));
        if (previous) {
            previous(line);
        }
    };
    engine.analytics = std::make_unique<TracingAnalytics>(std::move(engine.analytics), *this);
    engine.store = std::make_unique<TracingStore>(std::move(engine.store), *this);
}

void TraceWriter::Write(const std::string& type, const std::string& fields) {
    const long frame = engine_ ? static_cast<long>(engine_->time.frameNumber) : 0;
    const double time = engine_ ? engine_->time.time : 0.0;
    out_ << "{\"frame\":" << frame << ",\"t\":" << JsonFixed(time, 3)
         << ",\"type\":" << JsonString(type) << fields << "}\n";
}

void TraceWriter::Flush() {
    out_.flush();
}

void TraceWriter::Refresh() {
    std::unordered_map<const Anchor*, Panel> oldPanels;
    for (Panel& panel : panels_) {
        oldPanels.emplace(panel.object.Target(), std::move(panel));
    }
    std::unordered_map<const Anchor*, Label> oldLabels;
    for (Label& label : labels_) {
        oldLabels.emplace(label.graphic.Target(), std::move(label));
    }
    panels_.clear();
    labels_.clear();

    const auto addPanel = [&](SceneObject& object) {
        Ref<SceneObject> ref(object);
        if (auto old = oldPanels.find(ref.Target()); old != oldPanels.end()) {
            panels_.push_back(std::move(old->second));
            oldPanels.erase(old);
            return;
        }
        for (const Panel& known : panels_) {
            if (known.object == ref) {
                return;
            }
        }
        panels_.push_back({ref, object.FindComponent<FadeGroup>(), PathOf(object), false});
    };
    // Depth-first in child order, inactive objects included: scene order.
    const auto visit = [&](auto& self, SceneObject& object) -> void {
        const auto* canvas = object.FindComponent<Canvas>();
        if (canvas && !canvas->worldSpace) {
            for (const auto& child : object.children()) {
                if (child->FindComponent<UiBox>()) {
                    addPanel(*child);
                }
            }
        }
        if (object.FindComponent<FadeGroup>()) {
            addPanel(object);
        }
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || (!dynamic_cast<Text*>(graphic) && !dynamic_cast<RichText*>(graphic))) {
                continue;
            }
            Ref<Graphic> ref(graphic);
            if (auto old = oldLabels.find(ref.Target()); old != oldLabels.end()) {
                labels_.push_back(std::move(old->second));
                oldLabels.erase(old);
            } else {
                // A label seen for the first time reports what it says.
                labels_.push_back({ref, PathOf(object), std::string()});
            }
        }
        for (const auto& child : object.children()) {
            self(self, *child);
        }
    };
    for (const auto& root : engine_->scene.roots()) {
        visit(visit, *root);
    }
    seenComponents_ = engine_->scene.componentCount();
    framesSinceRefresh_ = 0;
}

void TraceWriter::Poll() {
    if (!engine_) {
        return;
    }
    // The scene's shape changes rarely (spawns); the walk runs when it did, and
    // now and then to catch a swap that left the count as it was.
    if (engine_->scene.componentCount() != seenComponents_ || ++framesSinceRefresh_ >= 60) {
        Refresh();
    }
    for (Panel& panel : panels_) {
        const SceneObject* object = panel.object.Get();
        const bool shown = object && !object->destroyPending() && Shown(*object, panel.group.Get());
        if (shown != panel.shown) {
            panel.shown = shown;
            Write("panel", ",\"object\":" + JsonString(panel.path) +
                               ",\"shown\":" + (shown ? "true" : "false"));
        }
    }
    for (Label& label : labels_) {
        const Graphic* graphic = label.graphic.Get();
        if (!graphic) {
            continue;
        }
        std::string text = TextOf(*graphic);
        if (text != label.text) {
            label.text = std::move(text);
            Write("label",
                  ",\"object\":" + JsonString(label.path) + ",\"text\":" + JsonString(label.text));
        }
    }
}

}  // namespace stackyard::app
