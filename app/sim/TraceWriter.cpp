#include "app/sim/TraceWriter.h"

#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "app/sim/Json.h"
#include "platform/scene/ComponentCast.h"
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

// What the last walk found (panels or labels, in the order it found them),
// each entry to be taken over once by the walk now. One walk finds nearly
// always what the last one did in the same order, so the entry asked for is
// the next one; from the first that is not, they are looked up by target.
template <class Entry>
class Previous {
public:
    explicit Previous(std::vector<Entry>& entries) : entries_(entries) {}

    // The entry found before for `target`, not taken yet; nullptr if none.
    Entry* Take(const Anchor* target) {
        if (!byTarget_) {
            if (next_ < entries_.size() && TargetOf(entries_[next_]) == target) {
                return &entries_[next_++];
            }
            byTarget_.emplace();
            for (size_t k = next_; k < entries_.size(); ++k) {
                byTarget_->emplace(TargetOf(entries_[k]), k);
            }
        }
        const auto found = byTarget_->find(target);
        if (found == byTarget_->end()) {
            return nullptr;
        }
        Entry* entry = &entries_[found->second];
        byTarget_->erase(found);
        return entry;
    }

private:
    static const Anchor* TargetOf(const Entry& entry) {
        if constexpr (requires { entry.object; }) {
            return entry.object.Target();
        } else {
            return entry.graphic.Target();
        }
    }

    std::vector<Entry>& entries_;
    size_t next_ = 0;
    std::optional<std::unordered_map<const Anchor*, size_t>> byTarget_;
};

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
    // What the last walk found, each entry to be taken over by this walk.
    previousPanels_.swap(panels_);
    previousLabels_.swap(labels_);
    panels_.clear();
    labels_.clear();
    Previous<Panel> oldPanels(previousPanels_);
    Previous<Label> oldLabels(previousLabels_);

    const auto addPanel = [&](SceneObject& object) {
        const Anchor* target = object.anchor().get();
        if (Panel* old = oldPanels.Take(target)) {
            panels_.push_back(std::move(*old));
            return;
        }
        for (const Panel& known : panels_) {
            if (known.object.Target() == target) {
                return;
            }
        }
        panels_.push_back(
            {Ref<SceneObject>(object), object.FindComponent<FadeGroup>(), PathOf(object), false});
    };
    // Depth-first in child order, inactive objects included: scene order.
    const auto visit = [&](auto& self, SceneObject& object) -> void {
        // One look at each component: labels (texts, plain or rich, dying or
        // not) in component order, and whether a canvas or a fade group is
        // there at all; FindComponent then says which one counts.
        bool canvasHere = false;
        bool groupHere = false;
        for (const auto& component : object.components()) {
            Component* part = component.get();
            const uint8_t roles = RolesOf(part);
            canvasHere = canvasHere || (roles & kCanvas);
            groupHere = groupHere || (roles & kFadeGroup);
            if (!(roles & (kText | kRichText))) {
                continue;
            }
            const bool rich = (roles & kText) == 0;
            Graphic* graphic = rich ? static_cast<Graphic*>(CastComponent<RichText>(part))
                                    : static_cast<Graphic*>(CastComponent<Text>(part));
            if (Label* old = oldLabels.Take(graphic->anchor().get())) {
                labels_.push_back(std::move(*old));
            } else {
                // A label seen for the first time reports what it says.
                labels_.push_back({Ref<Graphic>(graphic), rich, PathOf(object), {}});
            }
        }
        const auto* canvas = canvasHere ? object.FindComponent<Canvas>() : nullptr;
        if (canvas && !canvas->worldSpace) {
            for (const auto& child : object.children()) {
                if (child->FindComponent<UiBox>()) {
                    addPanel(*child);
                }
            }
        }
        if (groupHere && object.FindComponent<FadeGroup>()) {
            addPanel(object);
        }
        for (const auto& child : object.children()) {
            self(self, *child);
        }
    };
    for (const auto& root : engine_->scene.roots()) {
        visit(visit, *root);
    }
    previousPanels_.clear();
    previousLabels_.clear();
    seenComponents_ = engine_->scene.componentCount();
    framesSinceRefresh_ = 0;
}

uint8_t TraceWriter::RolesOf(Component* component) {
    // A component's roles follow from its class: found once a class.
    const std::type_info* exact = &typeid(*component);
    if (const auto known = rolesByClass_.find(exact); known != rolesByClass_.end()) {
        return known->second;
    }
    uint8_t roles = 0;
    roles |= CastComponent<Canvas>(component) ? kCanvas : 0;
    roles |= CastComponent<FadeGroup>(component) ? kFadeGroup : 0;
    roles |= CastComponent<Text>(component) ? kText : 0;
    roles |= CastComponent<RichText>(component) ? kRichText : 0;
    rolesByClass_.emplace(exact, roles);
    return roles;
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
        const std::string& text = label.rich ? static_cast<const RichText*>(graphic)->text
                                             : static_cast<const Text*>(graphic)->text;
        if (text != label.text) {
            label.text = text;
            Write("label",
                  ",\"object\":" + JsonString(label.path) + ",\"text\":" + JsonString(label.text));
        }
    }
}

}  // namespace stackyard::app
