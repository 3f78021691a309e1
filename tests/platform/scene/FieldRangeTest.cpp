/*
 * Checks that the ranges declared in a component's Describe are applied to its field values, with
 * one line of error text for each value outside. Every table row sets fields on a newly attached
 * Bounded, runs Check on it directly without running a frame, and compares the collected errors
 * with the expected list, both text and order.
 */
#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"

namespace stackyard {

// One field for each kind of range, and one with none.
class Bounded : public Component {
    STACKYARD_COMPONENT(Bounded)
public:
    // The defaults lie inside their ranges, so a row reports just the fields it changes.
    float share = 0.5f;
    int count = 3;
    float size = 1.0f;
    float angle = 45.0f;
    float drag = 0.0f;
    float free = -9.0f;

    // A range call applies to the Field before it. Plain ends belong to the range and Excluded
    // ends don't, so count may be 100 but not 0. Errors come out in this order, whatever order the
    // values were set in.
    static void Describe(Describer<Bounded>& d) {
        d.Field("share", &Bounded::share)
            .Range(0, 1)
            .Field("count", &Bounded::count)
            .Range(Excluded{0}, 100)
            .Field("size", &Bounded::size)
            .Above(0)
            .Field("angle", &Bounded::angle)
            .Range(0, Excluded{90})
            .Field("drag", &Bounded::drag)
            .AtLeast(0)
            .Field("free", &Bounded::free);
    }
};

namespace {

// The setter is a plain function pointer, so the lambdas in the table can't capture anything.
struct RangeCase {
    const char* what;
    void (*set)(Bounded&);
    std::vector<std::string> errors;
};

class FieldRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FieldRangeTest, AValueOutsideItsFieldsRangeIsOneLineNamingTheFieldAndValue) {
    Engine engine;
    auto& bounded = engine.scene.CreateObject("Holder").AttachComponent<Bounded>();
    GetParam().set(bounded);
    AuthoredCheck check;
    bounded.Check(check);
    EXPECT_EQ(check.errors(), GetParam().errors) << GetParam().what;
}

// The last row matters for how the check is written: nan < 0 and nan > 1 are both false, so asking
// whether a value is outside would let it pass, and asking whether it is inside does not.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldRangeTest,
    ::testing::Values(RangeCase{"the defaults", [](Bounded&) {}, {}},
                      RangeCase{"both ends of an included range",
                                [](Bounded& b) {
                                    b.share = 1.0f;
                                    b.count = 100;
                                    b.angle = 0.0f;
                                    b.drag = 0.0f;
                                },
                                {}},
                      RangeCase{"just past an included end",
                                [](Bounded& b) { b.share = 1.05f; },
                                {"share 1.05 is outside 0 to 1"}},
                      RangeCase{"on an excluded end",
                                [](Bounded& b) {
                                    // Set as count, angle, size but reported as count, size,
                                    // angle, following Describe.
                                    b.count = 0;
                                    b.angle = 90.0f;
                                    b.size = 0.0f;
                                },
                                {"count 0 is outside 0 (excluded) to 100", "size 0 is not above 0",
                                 "angle 90 is outside 0 to 90 (excluded)"}},
                      RangeCase{"below a lower end only",
                                [](Bounded& b) {
                                    b.drag = -0.25f;
                                    // Far below zero and still no error line, as this field has no
                                    // range.
                                    b.free = -1e30f;
                                },
                                {"drag -0.25 is below 0"}},
                      RangeCase{
                          "not a number",
                          [](Bounded& b) { b.share = std::numeric_limits<float>::quiet_NaN(); },
                          {"share nan is outside 0 to 1"}}));

}  // namespace
}  // namespace stackyard
