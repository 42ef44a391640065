// Run under the sanitizers, these also catch double deletes and leaks.

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace
{
// Each destructor appends to this log, so tests read off which objects were deleted and in what
// order. A c_derived_item adds "derived name" before its base destructor adds the plain name. The
// fixture clears it before every test.
std::vector<std::string> g_deleted;

struct c_item
{
    std::string name;
    explicit c_item(std::string n) : name(std::move(n)) {}
    // Virtual, so deleting through a c_item* also runs c_derived_item's destructor; the expected
    // logs below depend on it.
    virtual ~c_item() { g_deleted.push_back(name); }
};

struct c_derived_item : c_item
{
    using c_item::c_item;
    ~c_derived_item() override { g_deleted.push_back("derived " + name); }
};

struct PtrContainers : testing::Test
{
    void SetUp() override { g_deleted.clear(); }
    // Every item comes from KILN_NEW and is handed to a container that then owns it, so the tests
    // delete only what they take back out.
    static c_item* item(const char* name) { return KILN_NEW c_item(name); }
};
}

// None of the containers can be copied, so no two containers can end up owning, and deleting, the
// same pointers.
static_assert(!std::is_copy_constructible_v<c_ptr_vector<c_item>>);
static_assert(!std::is_copy_assignable_v<c_ptr_list<c_item>>);
static_assert(!std::is_copy_constructible_v<c_ptr_map<unsigned short, c_item>>);
static_assert(!std::is_copy_constructible_v<c_ptr_multimap<float, c_item>>);
static_assert(!std::is_copy_constructible_v<c_ptr_holder<c_item>>);

TEST_F(PtrContainers, ListClearDeletesFrontToBackAndNullsAreSkipped)
{
    c_ptr_list<c_item> list;
    list.add(item("a"));
    // A null entry is stored like any other; clear skips it and deletes nothing for it.
    list.add(static_cast<c_item*>(nullptr));
    list.add(item("b"));
    list.add(item("c"));
    list.clear();
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(list.empty());
    // Clearing an empty list deletes nothing, so the log stays at three.
    list.clear();
    EXPECT_EQ(g_deleted.size(), 3u);
}

TEST_F(PtrContainers, ListEraseReleaseAndPopFront)
{
    c_ptr_list<c_item> list;
    list.add(item("a"));
    list.add(item("b"));
    // add returns the pointer with the type it was given, so no cast back is needed.
    c_derived_item* typed = list.add(KILN_NEW c_derived_item("c"));
    EXPECT_EQ(typed->name, "c");

    // release takes "b" out without deleting it; the caller now owns it, and the delete below is
    // what logs "b".
    c_item* released = list.release(std::next(list.begin()));
    EXPECT_EQ(released->name, "b");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(g_deleted.empty());
    delete released;

    // pop_front deletes "a". Erasing the last entry deletes the derived item, logging "derived c"
    // then "c", and returns end.
    list.pop_front();
    auto after_last = list.erase(list.begin());
    EXPECT_EQ(after_last, list.end());
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"b", "a", "derived c", "c"}));
}

TEST_F(PtrContainers, VectorEraseAndDestructionRunDerivedDestructors)
{
    {
        c_ptr_vector<c_item> vector;
        vector.add(item("a"));
        vector.add(KILN_NEW c_derived_item("b"));
        vector.add(nullptr);
        // Erasing "a" returns an iterator to the next entry, "b". Erasing index 1 removes the null
        // and deletes nothing; "b" is deleted when the vector leaves scope.
        auto it = vector.erase(vector.begin());
        EXPECT_EQ((*it)->name, "b");
        auto after_last = vector.erase(vector.begin() + 1);
        EXPECT_EQ(after_last, vector.end());
    }
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"a", "derived b", "b"}));
}

TEST_F(PtrContainers, MapAddReplacesAndReAddingTheSamePointerKeepsIt)
{
    c_ptr_map<unsigned short, c_item> map;
    map.add(7, item("first"));
    // Adding under a key that is taken deletes the old value ("first") and returns the new
    // pointer.
    c_item* second = map.add(7, item("second"));
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"first"}));
    EXPECT_EQ(map.size(), 1u);
    map.add(7, second); // the same pointer again: nothing is deleted
    EXPECT_EQ(map.at(7)->name, "second");
    EXPECT_EQ(g_deleted.size(), 1u);

    map.add(3, item("three"));
    // Removing a key that is absent deletes nothing.
    map.remove(99);
    map.remove(3);
    EXPECT_EQ(g_deleted.back(), "three");
    map.add(1, item("one"));
    // begin is the smallest key, 1, so this deletes "one".
    map.erase(map.begin());
    map.add(20, item("twenty"));
    map.add(10, item("ten"));
    g_deleted.clear();
    map.clear();
    // clear deletes in key order: 7 "second", 10 "ten", 20 "twenty".
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"second", "ten", "twenty"}));
}

TEST_F(PtrContainers, MultimapKeepsEqualKeysInInsertionOrder)
{
    {
        c_ptr_multimap<float, c_item> multimap;
        // Keys sort ascending and equal keys keep insertion order; destruction deletes in that
        // same order.
        multimap.add(2.0f, item("late"));
        multimap.add(1.0f, item("x"));
        multimap.add(1.0f, item("y"));
        std::vector<std::string> order;
        for (auto& entry : multimap)
            order.push_back(entry.second->name);
        EXPECT_EQ(order, (std::vector<std::string>{"x", "y", "late"}));
    }
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"x", "y", "late"}));
}

TEST_F(PtrContainers, HolderResetRules)
{
    c_ptr_holder<c_item> holder;
    // Resetting an empty holder to null deletes nothing. Resetting to a new pointer deletes the
    // old one, and resetting to null deletes the one held.
    holder.reset(nullptr);
    EXPECT_EQ(holder.get(), nullptr);
    c_item* a = item("a");
    holder.reset(a);
    holder.reset(a); // the held pointer again: kept, not deleted
    EXPECT_TRUE(g_deleted.empty());
    EXPECT_EQ(holder->name, "a");
    holder.reset(item("b"));
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"a"}));
    holder.reset(nullptr);
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"a", "b"}));
}

TEST(DebugHeap, TrackedBlocksNameTheirSite)
{
    const std::size_t before = kiln::tracked_block_count();
    // The block below is allocated on the next line, which is the line the debug heap should
    // record for it.
    const int line = __LINE__ + 1;
    auto* block = KILN_NEW std::string("tracked");
    EXPECT_EQ(kiln::tracked_block_count(), before + 1);
    bool found = false;
    kiln::for_each_tracked_block([&](const kiln::heap_block_info& b) {
        // A block counts as found only if its recorded size is that of a std::string.
        if (b.line == line && std::string(b.file).find("test_ptr_container.cpp") != std::string::npos)
            found = b.size == sizeof(std::string);
    });
    EXPECT_TRUE(found);

    // Array allocations through KILN_NEW are tracked too, so the count rises by two; plain new
    // leaves it alone.
    char* array = KILN_NEW char[100];
    auto* plain = new int(5); // untracked blocks never appear
    EXPECT_EQ(kiln::tracked_block_count(), before + 2);
    delete plain;
    delete block;
    delete[] array;
    EXPECT_EQ(kiln::tracked_block_count(), before);
}

TEST(DebugHeap, LeakListNamesFileAndLine)
{
    auto* leaked = KILN_NEW int(3);
    char* text = nullptr;
    std::size_t size = 0;
    // open_memstream collects print_leaks' output in a malloc'd buffer that is readable after
    // fclose and is freed with std::free.
    std::FILE* out = open_memstream(&text, &size);
    kiln::print_leaks(out);
    std::fclose(out);
    const std::string report(text, size);
    std::free(text);
    // Freed only after the report, so the report must list this block with its file name followed
    // by "(".
    delete leaked;
    EXPECT_NE(report.find("test_ptr_container.cpp("), std::string::npos) << report;
    EXPECT_NE(report.find("leaked block(s)"), std::string::npos);
}
