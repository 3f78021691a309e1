/*
 * Turns the player's misfit events into short rising marks on the screen. OnGameEvent picks the
 * events and the nouns, Show either adds to the newest mark or takes a widget for a new one, and
 * OnFrame ages the marks through Move and hides those that are done. shown_ runs from oldest to
 * newest, and a widget's active flag tells whether it is in use. Frame calls are on only while
 * there may be marks to move: Show turns them on, and OnFrame turns them off when shown_ is empty.
 */
#include "game/ui/MisfitMarks.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

void MisfitMarks::OnCreate() {
    GameEvents::Of(engine()).Listen(*this);
    SetWantsFrameCalls(false);
}

void MisfitMarks::CheckAuthored(AuthoredCheck& check) const {
    for (const Ref<SceneObject>& mark : marks) {
        // Empty entries are passed over, as Show skips them too; one faulty mark is enough for the
        // message.
        if (mark && (!mark->FindComponent<UiBox>() || !mark->FindInTree<Text>(true))) {
            check.Error("marks: each mark is a widget of a screen canvas holding a Text");
            break;
        }
    }
    if (!(seconds > 0.0f)) {
        check.Error("seconds must be greater than 0");
    }
    if (!kindNamesMany.empty() && kindNamesMany.size() != kindNames.size()) {
        check.Error("kindNamesMany needs one name for each of kindNames");
    }
}

void MisfitMarks::OnGameEvent(const GameEvent& event) {
    if (event.kind == GameEvent::Kind::LevelSpawned ||
        event.kind == GameEvent::Kind::LevelStarted) {
        decided_ = false;
    } else if (event.kind == GameEvent::Kind::LevelDecided) {
        decided_ = true;
    }
    // Only a unit that came off the player's load was lost, and only while the
    // level is on: the leftovers used up after it lose the house nothing.
    if (event.kind != GameEvent::Kind::Misfit || !event.byPlayer || event.carried <= 0 ||
        decided_) {
        return;
    }
    std::string name;
    std::string names;
    // A kind outside kindNames leaves both names empty, and the mark then shows the bare number,
    // such as "-1".
    if (event.paint) {
        name = names = paintName;
    } else if (event.unitKind >= 0 && static_cast<size_t>(event.unitKind) < kindNames.size()) {
        const auto kind = static_cast<size_t>(event.unitKind);
        name = kindNames[kind];
        names = kind < kindNamesMany.size() ? kindNamesMany[kind] : name;
    }
    Show(event.where + glm::vec3(0.0f, lift, 0.0f), name, names);
}

std::string MisfitMarks::Words(int count, const std::string& name, const std::string& names) {
    std::string words(1, '-');  // (GCC 12 warns wrongly about "-" + std::string)
    words += std::to_string(count);
    const std::string& noun = count == 1 ? name : names;
    if (!noun.empty()) {
        words += ' ';
        words += noun;
    }
    return words;
}

void MisfitMarks::Show(glm::vec3 world, const std::string& name, const std::string& names) {
    // A delivery wastes a piece every 0.05 s: the young mark of the same kind counts them.
    if (!shown_.empty() && shown_.back().name == name && shown_.back().age < seconds * 0.5) {
        Shown& last = shown_.back();
        ++last.count;
        if (SceneObject* widget = last.widget.Get()) {
            if (Text* label = widget->FindInTree<Text>(true)) {
                label->text = Words(last.count, name, last.names);
            }
        }
        return;
    }
    SceneObject* free = nullptr;
    for (const Ref<SceneObject>& entry : marks) {
        if (SceneObject* widget = entry.Get(); widget && !widget->activeFlag()) {
            free = widget;
            break;
        }
    }
    const Camera* camera = Camera::Primary(scene());
    if (!free) {
        // Every mark is up: the oldest one moves to the new misfit.
        if (shown_.empty()) {
            return;
        }
        // The widget is read before its record is erased. The front record is the oldest because
        // new ones are added at the back.
        free = shown_.front().widget.Get();
        shown_.erase(shown_.begin());
        if (!free) {
            return;
        }
    }
    const glm::vec2 screen = engine().input.ScreenSize();
    // The middle of the screen stands in when there is no camera or the point lies behind it,
    // where a projected position would mislead.
    glm::vec2 from = screen * 0.5f;
    if (camera) {
        const glm::vec3 seen = camera->WorldToScreenPoint(world, screen);
        from = seen.z > 0.0f ? glm::vec2(seen) : from;
    }
    from = glm::clamp(from, glm::vec2(0.0f), screen);
    if (Text* label = free->FindInTree<Text>(true)) {
        label->text = Words(1, name, names);
    }
    shown_.push_back({Ref<SceneObject>(*free), from, 0.0, name, names, 1});
    free->SetActiveFlag(true);
    // Placed at once at age 0, so the widget does not appear where its last use left it.
    Move(shown_.back());
    SetWantsFrameCalls(true);
}

bool MisfitMarks::Move(Shown& mark) const {
    SceneObject* widget = mark.widget.Get();
    UiBox* box = widget ? widget->FindComponent<UiBox>() : nullptr;
    const Canvas* canvas = widget ? widget->FindInAncestors<Canvas>() : nullptr;
    // Age as a share of the lifetime; seconds must be above 0 for this division, which
    // CheckAuthored demands.
    const float t = static_cast<float>(mark.age / seconds);
    if (!box || !canvas || t >= 1.0f) {
        return false;
    }
    // from is in pixels and the offset in canvas units: at a scale factor of 2, pixel 600 becomes
    // 300. A factor of 0 is replaced by 1 to avoid dividing by zero.
    const float scale = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    // Quick off the mark, slowing as it rises.
    const float up = rise * (1.0f - (1.0f - t) * (1.0f - t));
    box->SetOffset(mark.from / scale + shift + glm::vec2(0.0f, up));
    return true;
}

void MisfitMarks::OnFrame() {
    for (auto it = shown_.begin(); it != shown_.end();) {
        it->age += engine().time.frameTime;
        if (Move(*it)) {
            ++it;
            continue;
        }
        // Hiding the widget is what frees it for Show. Move also fails when the widget, its box or
        // its canvas is gone, so such records are dropped here too.
        if (SceneObject* widget = it->widget.Get()) {
            widget->SetActiveFlag(false);
        }
        // erase returns the next record, so the iterator is not advanced on this path.
        it = shown_.erase(it);
    }
    if (shown_.empty()) {
        SetWantsFrameCalls(false);
    }
}

}  // namespace stackyard
