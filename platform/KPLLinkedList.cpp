#include "KPLLinkedList.h"

namespace {
// The link that points at `element`, or null when it is not in the list.
KPLLinkedList **FindLink(KPLLinkedList **head, const KPLLinkedList *element)
{
    for (KPLLinkedList **link = head; *link; link = &(*link)->next) {
        if (*link == element)
            return link;
    }
    return nullptr;
}
} // namespace

void KPLLinkedList::InstallLast(KPLLinkedList **head)
{
    // Installing an element that is already listed moves it to the end
    // instead of closing the list into a ring.
    Remove(head);
    KPLLinkedList **link = head;
    while (*link)
        link = &(*link)->next;
    *link = this;
}

void KPLLinkedList::Remove(KPLLinkedList **head)
{
    if (KPLLinkedList **link = FindLink(head, this))
        *link = next;
    next = nullptr;
}

void KPLLinkedList::MoveForward(KPLLinkedList **head)
{
    // Find the link to our predecessor: then swap the predecessor and us.
    for (KPLLinkedList **link = head; *link; link = &(*link)->next) {
        KPLLinkedList *prev = *link;
        if (prev->next == this) {
            prev->next = next;
            next = prev;
            *link = this;
            return;
        }
    }
}

void KPLLinkedList::MoveBack(KPLLinkedList **head)
{
    KPLLinkedList **link = FindLink(head, this);
    if (!link || !next)
        return;
    KPLLinkedList *succ = next;
    next = succ->next;
    succ->next = this;
    *link = succ;
}

int KPLLinkedList::Count(const KPLLinkedList *element)
{
    int n = 0;
    for (; element; element = element->next)
        ++n;
    return n;
}

void DeleteLinkedList(KPLLinkedList **head)
{
    KPLLinkedList *element = *head;
    while (element) {
        KPLLinkedList *following = element->next;
        delete element;
        element = following;
    }
    *head = nullptr;
}
