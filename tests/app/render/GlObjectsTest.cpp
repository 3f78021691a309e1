#include "app/render/GlObjects.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace stackyard::app {
namespace {

// Records deletions instead of calling GL.
struct RecordingDeleter {
    static inline std::vector<GLuint> deleted;
    static void Delete(GLuint id) { deleted.push_back(id); }
};
using Handle = GlObject<RecordingDeleter>;

TEST(GlObjectTest, EachObjectIsDeletedOnceByWhoeverOwnsItLast) {
    RecordingDeleter::deleted.clear();
    {
        Handle a(7);
        Handle b(std::move(a));  // a gives it up
        EXPECT_FALSE(a);
        EXPECT_EQ(b.id(), 7u);
        Handle c(9);
        c = std::move(b);  // c's own object goes first
        EXPECT_EQ(RecordingDeleter::deleted, std::vector<GLuint>{9});
        Handle none;
        c.Reset(11);
        EXPECT_EQ(RecordingDeleter::deleted, (std::vector<GLuint>{9, 7}));
    }
    // c's 11 at the end of the scope; an empty handle deletes nothing.
    EXPECT_EQ(RecordingDeleter::deleted, (std::vector<GLuint>{9, 7, 11}));
}

}  // namespace
}  // namespace stackyard::app
