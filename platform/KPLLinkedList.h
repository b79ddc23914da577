#pragma once

// Intrusive singly linked list. A list is a head variable (pointer to the
// first element); every operation takes the head's address, so the head acts
// as the link in front of the first element.
class KPLLinkedList {
public:
    KPLLinkedList() = default;
    virtual ~KPLLinkedList() = default;
    KPLLinkedList(const KPLLinkedList &) = delete;
    KPLLinkedList &operator=(const KPLLinkedList &) = delete;

    void InstallLast(KPLLinkedList **head);
    void Remove(KPLLinkedList **head);
    void MoveForward(KPLLinkedList **head);
    void MoveBack(KPLLinkedList **head);

    // Elements from `element` to the end; 0 for a null element.
    static int Count(const KPLLinkedList *element);
    int Count() const { return Count(this); }

    KPLLinkedList *next = nullptr;
};

// Destroys every element in list order and empties the head.
void DeleteLinkedList(KPLLinkedList **head);
