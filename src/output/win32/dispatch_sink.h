#pragma once

#include <windows.h>
// windows.h first: the OLE headers build on its types.
#include <oaidl.h>

namespace ld {

// What Release does once no reference is left: delete the object, or leave it to whoever owns it
// (a stand-in on a test's stack, which then shows a release too many as a count).
enum class LastRelease { Deletes, LeavesAlone };

// IUnknown and IDispatch for an object that is only ever called through Invoke, as an event
// listener is: one reference count, starting at one for the creator; QueryInterface answers
// IUnknown, IDispatch and the interface the object is called as; no type information and no
// names. Derived classes define Invoke.
template <typename Interface = IDispatch, LastRelease kLastRelease = LastRelease::Deletes>
class DispatchSink : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == calledAs_) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if constexpr (kLastRelease == LastRelease::Deletes) {
      if (left == 0) {
        delete this;
      }
    }
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) {
      return E_POINTER;
    }
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) {
      *info = nullptr;
    }
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }

  // The references held now.
  LONG References() const { return references_; }

 protected:
  explicit DispatchSink(const IID& calledAs) : calledAs_(calledAs) {}
  virtual ~DispatchSink() = default;
  DispatchSink(const DispatchSink&) = delete;
  DispatchSink& operator=(const DispatchSink&) = delete;

 private:
  const IID calledAs_;
  LONG references_ = 1;
};

}  // namespace ld
