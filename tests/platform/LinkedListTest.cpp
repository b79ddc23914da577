/*
 * Checks a list whose elements carry their own next link, by turning lists into strings of
 * letters. A List makes its nodes from a string and reads the order back by walking next from the
 * head, so a table row can state the list before and after one operation as two short texts. The
 * operations get the address of the head because the first element may change under them. Nodes
 * made without a List report their death to a string, which shows the order of destruction.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KPLLinkedList.h"

namespace {

class Node : public KPLLinkedList {
public:
    Node(char name, std::string *deaths = nullptr) : name(name), deaths_(deaths) {}
    ~Node() override
    {
        // A node appends its name only if it was given a string, so the nodes a List owns die
        // silently. The string must outlive the node.
        if (deaths_)
            *deaths_ += name;
    }
    char name;

private:
    std::string *deaths_;
};

// A list "abc..." of nodes named by letters, plus a node 'x' outside it.
struct List {
    explicit List(const std::string &names)
    {
        // The letters must differ and none may be 'x': the map is keyed by letter, so a repeated
        // one would replace the node made before it.
        for (char c : names)
            nodes[c] = std::make_unique<Node>(c);
        nodes['x'] = std::make_unique<Node>('x');
        for (char c : names)
            nodes[c]->InstallLast(&head);
    }
    // Names from the head; a ring shows up as a trailing '!'.
    std::string Order() const
    {
        std::string text;
        for (const KPLLinkedList *e = head; e; e = e->next) {
            // A list can't be longer than the number of nodes, so a longer text means the walk has
            // come round. For "abc" there are four nodes, counting x, and a ring is cut off after
            // five letters.
            if (text.size() > nodes.size()) {
                text += '!';
                break;
            }
            text += static_cast<const Node *>(e)->name;
        }
        return text;
    }
    std::map<char, std::unique_ptr<Node>> nodes;
    KPLLinkedList *head = nullptr;
};

} // namespace

TEST(LinkedList, OperationsRelinkThroughTheHead)
{
    enum Op { kInstallLast, kRemove, kMoveForward, kMoveBack };
    struct Case {
        std::string before;
        Op op;
        char target;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"", kInstallLast, 'x', "x"},
        {"abc", kInstallLast, 'x', "abcx"},
        {"abc", kInstallLast, 'a', "bca"},
        {"abc", kInstallLast, 'b', "acb"},
        {"abc", kInstallLast, 'c', "abc"},
        {"abc", kRemove, 'a', "bc"},
        {"abc", kRemove, 'b', "ac"},
        {"abc", kRemove, 'c', "ab"},
        {"abc", kRemove, 'x', "abc"},
        {"a", kRemove, 'a', ""},
        {"", kRemove, 'x', ""},
        {"abc", kMoveForward, 'a', "abc"},
        {"abc", kMoveForward, 'b', "bac"},
        {"abc", kMoveForward, 'c', "acb"},
        {"abc", kMoveForward, 'x', "abc"},
        {"a", kMoveForward, 'a', "a"},
        {"abc", kMoveBack, 'a', "bac"},
        {"abc", kMoveBack, 'b', "acb"},
        {"abc", kMoveBack, 'c', "abc"},
        {"abc", kMoveBack, 'x', "abc"},
        {"a", kMoveBack, 'a', "a"},
    };
    for (const Case &c : cases) {
        List list(c.before);
        Node &target = *list.nodes[c.target];
        // InstallLast has to clear this link: if it stayed, x would lead back to a and "abc" would
        // read "abcxa!" instead of "abcx".
        if (c.target == 'x')
            target.next = list.head; // stale link of an unlisted element
        switch (c.op) {
        case kInstallLast: target.InstallLast(&list.head); break;
        case kRemove: target.Remove(&list.head); break;
        case kMoveForward: target.MoveForward(&list.head); break;
        case kMoveBack: target.MoveBack(&list.head); break;
        }
        EXPECT_EQ(list.Order(), c.after) << c.before << " op " << c.op << " on " << c.target;
        // The link must be cleared even for x, which was never in the list.
        if (c.op == kRemove) {
            EXPECT_EQ(target.next, nullptr) << c.before << " remove " << c.target;
        }
    }
}

TEST(LinkedList, CountRunsFromAnElementToTheEnd)
{
    List list("abcd");
    EXPECT_EQ(list.head->Count(), 4);
    EXPECT_EQ(list.nodes['c']->Count(), 2);
    EXPECT_EQ(list.nodes['d']->Count(), 1);
    EXPECT_EQ(KPLLinkedList::Count(nullptr), 0);
}

TEST(LinkedList, DeleteDestroysEveryElementInListOrder)
{
    for (const std::string names : {"", "a", "cab", "dbca"}) {
        std::string deaths;
        KPLLinkedList *head = nullptr;
        // These nodes are made with plain new because DeleteLinkedList destroys them; an owning
        // pointer would delete them a second time.
        for (char c : names)
            (new Node(c, &deaths))->InstallLast(&head);
        DeleteLinkedList(&head);
        EXPECT_EQ(deaths, names);
        EXPECT_EQ(head, nullptr);
    }
}
