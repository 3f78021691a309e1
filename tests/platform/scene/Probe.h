/*
 * Turns lifecycle calls into text, so that probes sharing one vector leave a single ordered record
 * for a test to compare.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"

namespace stackyard::testing {

// Writes every engine call it gets to a shared journal as "label:Call".
class Probe : public Component {
    STACKYARD_COMPONENT(Probe)
public:
    std::string label;
    std::vector<std::string>* journal = nullptr;

    void OnCreate() override { Note("Create"); }
    void OnActivate() override { Note("Activate"); }
    void OnFirstFrame() override { Note("FirstFrame"); }
    void OnFrame() override { Note("Frame"); }
    void OnDeactivate() override { Note("Deactivate"); }
    void OnDispose() override { Note("Destroy"); }

    // Only the label is described, so a probe copied from a template keeps its label but has a
    // null journal, and Note drops its calls.
    static void Describe(Describer<Probe>& d) { d.Field("label", &Probe::label); }

private:
    void Note(const char* call) {
        if (journal) {
            journal->push_back(label + ":" + call);
        }
    }
};

}  // namespace stackyard::testing
