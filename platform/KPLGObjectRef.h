#pragma once
// Toolkit-side helper of the platform layer; nothing outside platform/
// includes it.
#include <utility>

#include <glib-object.h>

// Holds one reference to a toolkit object and drops it when it goes. Taking
// a floating object sinks it, so the holder owns it outright.
template <typename T>
class KPLGObjectRef {
public:
    KPLGObjectRef() = default;
    explicit KPLGObjectRef(T *object) : fObject(object)
    {
        if (fObject)
            g_object_ref_sink(fObject);
    }
    ~KPLGObjectRef() { Reset(); }
    KPLGObjectRef(const KPLGObjectRef &) = delete;
    KPLGObjectRef &operator=(const KPLGObjectRef &) = delete;
    KPLGObjectRef(KPLGObjectRef &&other) noexcept : fObject(std::exchange(other.fObject, nullptr)) {}
    KPLGObjectRef &operator=(KPLGObjectRef &&other) noexcept
    {
        if (this != &other) {
            Reset();
            fObject = std::exchange(other.fObject, nullptr);
        }
        return *this;
    }

    void Reset()
    {
        if (fObject)
            g_object_unref(std::exchange(fObject, nullptr));
    }
    T *Get() const { return fObject; }
    explicit operator bool() const { return fObject != nullptr; }

private:
    T *fObject = nullptr;
};
