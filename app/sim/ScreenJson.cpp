/*
 * Turns what a GameView reads from the engine into one JSON object. ScreenJson opens the object
 * and writes the general fields, then WritePlayer and WriteHouses add theirs to the same stream,
 * and ScreenJson ends with the buttons and the closing brace. Both helpers start with a comma, so
 * they rely on a field having been written before them. The player's keys are written even when
 * there is no player or no house, with null, zero or empty lists as their values.
 */
#include "app/sim/ScreenJson.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

#include <glm/glm.hpp>

#include "app/sim/Json.h"
#include "game/view/GameView.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {

namespace {

constexpr int kPaintKind = 3;  // a zone's kind when it supplies paint

// The switch has no default, so a compiler can warn when a phase is added without a name. Menu
// leaves by the break and shares the last return with any value outside the enum. Readers of the
// JSON match these exact words; note that Failed is written "fail".
const char* PhaseName(GameView::Phase phase) {
    switch (phase) {
        case GameView::Phase::Countdown:
            return "countdown";
        case GameView::Phase::Playing:
            return "playing";
        case GameView::Phase::Decided:
            return "decided";
        case GameView::Phase::Complete:
            return "complete";
        case GameView::Phase::Failed:
            return "fail";
        case GameView::Phase::VersusWait:
            return "versus-wait";
        case GameView::Phase::VersusWinner:
            return "versus-winner";
        case GameView::Phase::Menu:
            break;
    }
    return "menu";
}

// Built with streams: GCC 12 at -O2 warns falsely (-Wrestrict) on some chains
// of string additions.
std::string Kinds(const std::vector<int>& kinds, bool paint, size_t most = std::string::npos) {
    std::ostringstream out;
    out << '[';
    // `most` cuts the list from the front, keeping its first kinds. Its default is the largest
    // size_t, so then the list's own length ends the loop.
    for (size_t k = 0; k < kinds.size() && k < most; ++k) {
        out << (k ? "," : "") << JsonString(KindName(kinds[k], paint));
    }
    out << ']';
    return out.str();
}

// The kinds still to fill as runs of one kind, first first: [["brick", 11], ["wood", 4]].
std::string Runs(const std::vector<int>& kinds, bool paint) {
    std::ostringstream out;
    out << '[';
    // No step in the loop header: k jumps to the end of each run. The inner loop moves at least
    // one place, as a kind equals itself, so this always ends. Kinds 0, 0, 2 give a brick run of 2
    // and a wood run of 1, while 0, 2, 0 stays three runs because the order matters.
    for (size_t k = 0; k < kinds.size();) {
        size_t end = k;
        while (end < kinds.size() && kinds[end] == kinds[k]) {
            ++end;
        }
        out << (k ? "," : "") << '[' << JsonString(KindName(kinds[k], paint)) << ',' << end - k
            << ']';
        k = end;
    }
    out << ']';
    return out.str();
}

std::string Point(glm::vec2 p, int decimals) {
    std::ostringstream out;
    out << '[' << JsonFixed(p.x, decimals) << ',' << JsonFixed(p.y, decimals) << ']';
    return out.str();
}

// Drops the height: a point with x 1, y 5, z 3 is written as the pair 1, 3.
std::string Ground(glm::vec3 p) {
    return Point({p.x, p.z}, 2);
}

void WritePlayer(std::ostringstream& json, const GameView& view,
                 const std::optional<GameView::Carrier>& player) {
    // Writes the same keys as the full path below, so a reader need not test for missing ones; a
    // key added there belongs here too. Zones stay empty because they are chosen by the player's
    // floor.
    if (!player) {
        json << ",\"player\":null,\"needs\":[],\"needsLeft\":0,\"needRuns\":[],\"house\":null,"
                "\"onward\":null"
             << ",\"zones\":[]";
        return;
    }
    // The smaller of the two limits counts: a limit of 10 with 8 slots gives 8. A paint carrier
    // gets 0 here, and its supply shows in "tank".
    const int capacity = player->paint ? 0 : std::min(player->collectLimit, player->slotCount);
    json << ",\"player\":{\"position\":" << Ground(player->position)
         << ",\"heading\":" << JsonFixed(player->heading, 1) << ",\"floor\":" << player->floor
         << ",\"stack\":" << Kinds(player->nextOut, player->paint) << ",\"capacity\":" << capacity
         << ",\"tank\":" << JsonFixed(player->tankLevel, 0) << "}";
    const std::optional<GameView::Gate> house = view.playerGate();
    if (house) {
        // Only "needs" is cut to kSignLength. "needsLeft" and "needRuns" cover the whole list, so
        // the count can be larger than the number of names shown.
        json << ",\"needs\":" << Kinds(house->needed, house->paint, kSignLength)
             << ",\"needsLeft\":" << house->needed.size()
             << ",\"needRuns\":" << Runs(house->needed, house->paint)
             << ",\"house\":" << Ground(house->position)
             << ",\"onward\":" << (house->onward ? Ground(*house->onward) : "null");
    } else {
        json << ",\"needs\":[],\"needsLeft\":0,\"needRuns\":[],\"house\":null,\"onward\":null";
    }
    json << ",\"zones\":[";
    // Stays empty until a zone has been written. An index test would not do, as zones can be
    // skipped and the first one written may not be the first in the list.
    const char* separator = "";
    for (const GameView::Zone& zone : view.zones()) {
        // The zones of the player's floor; one with no props yet counts on every floor.
        if (!zone.active || (zone.floor >= 0 && zone.floor != player->floor)) {
            continue;
        }
        // A paint zone is named by its colour, as its kind is the same for each paint: colour 2
        // gives "paint:2".
        const bool paint = zone.kind == kPaintKind;
        json << separator
             << "{\"kind\":" << JsonString(KindName(paint ? zone.colour : zone.kind, paint))
             << ",\"position\":" << Ground(zone.position) << ",\"props\":[";
        for (size_t p = 0; p < zone.props.size(); ++p) {
            json << (p ? "," : "") << Ground(zone.props[p]);
        }
        json << "]}";
        separator = ",";
    }
    json << "]";
}

// Houses come out in the order in which their first gate appears, as the list only grows at its
// end.
void WriteHouses(std::ostringstream& json, const GameView& view) {
    // One count a carrier: a house of several floors adds up its gates.
    struct House {
        std::string carrier;
        int placed = 0;
        int total = 0;
    };
    std::vector<House> houses;
    for (const GameView::Gate& gate : view.gates()) {
        std::ostringstream name;
        // All gates flagged as the player's share one name whatever their index, so they fall into
        // one house. Other gates are grouped by index.
        if (gate.players) {
            name << "player";
        } else {
            name << "opponent" << gate.index;
        }
        const std::string carrier = name.str();
        auto same = std::find_if(houses.begin(), houses.end(),
                                 [&](const House& h) { return h.carrier == carrier; });
        if (same == houses.end()) {
            houses.push_back({carrier, 0, 0});
            // push_back can move the vector's storage and in any case invalidates the end iterator
            // held in `same`, so it is fetched again before use.
            same = houses.end() - 1;
        }
        // Gates with 3 of 10 and 5 of 12 placed add up to 8 of 22 for their carrier.
        same->placed += gate.placed;
        same->total += gate.total;
    }
    json << ",\"houses\":[";
    for (size_t k = 0; k < houses.size(); ++k) {
        json << (k ? "," : "") << "{\"carrier\":" << JsonString(houses[k].carrier)
             << ",\"placed\":" << houses[k].placed << ",\"total\":" << houses[k].total << "}";
    }
    json << "]";
}

}  // namespace

// Paint is tested first because colours and materials share numbers: 0 is "brick" as a material
// but "paint:0" as a colour. A material without a name keeps its number, so 7 gives "kind:7".
std::string KindName(int kind, bool paint) {
    std::ostringstream name;
    if (paint) {
        name << "paint:" << kind;
        return name.str();
    }
    switch (kind) {
        case 0:
            return "brick";
        case 1:
            return "metal";
        case 2:
            return "wood";
        default:
            name << "kind:" << kind;
            return name.str();
    }
}

std::string ScreenJson(const Engine& engine) {
    // One view serves the whole object, and a new one is made on each call, so nothing is kept
    // between calls.
    const GameView view(engine);
    std::ostringstream json;
    json << "{\"time\":" << JsonFixed(engine.time.time, 3)
         << ",\"state\":" << JsonString(PhaseName(view.phase()))
         << ",\"level\":" << view.levelNumber() << ",\"coins\":" << view.coins()
         << ",\"screen\":" << Point(engine.input.ScreenSize(), 0)
         << ",\"cameraYaw\":" << JsonFixed(view.cameraYaw(), 1);
    WritePlayer(json, view, view.player());
    WriteHouses(json, view);
    json << ",\"buttons\":[";
    const std::vector<GameView::Button> buttons = view.pressableButtons();
    for (size_t k = 0; k < buttons.size(); ++k) {
        json << (k ? "," : "") << "{\"name\":" << JsonString(buttons[k].name)
             << ",\"position\":" << Point(buttons[k].centre, 0) << "}";
    }
    json << "]}";
    return json.str();
}

}  // namespace stackyard::app
