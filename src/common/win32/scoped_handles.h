#pragma once

#include <windows.h>
// windows.h first: unknwn.h builds on its types.
#include <oleauto.h>
#include <unknwn.h>

#include <utility>

namespace ld {

// One reference to a COM object, released when the holder goes.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller already holds, as a New() or an out-parameter hands out.
  explicit ComPtr(Interface* held) : pointer_(held) {}
  // Takes a reference of its own to an object the caller only borrows.
  static ComPtr Share(Interface* borrowed) {
    if (borrowed != nullptr) {
      borrowed->AddRef();
    }
    return ComPtr(borrowed);
  }
  ~ComPtr() { Reset(); }
  ComPtr(ComPtr&& other) noexcept : pointer_(other.Detach()) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      pointer_ = other.Detach();
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  Interface* Get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  void Reset() {
    if (Interface* held = Detach()) {
      held->Release();
    }
  }
  // Hands the reference over to the caller.
  Interface* Detach() { return std::exchange(pointer_, nullptr); }

  // The slot for a call's out-parameter, emptied first; pass the call's result through Keep.
  Interface** Put() {
    Reset();
    return &pointer_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  // A failed call may leave anything in its out-parameter: only a success's is held.
  HRESULT Keep(HRESULT result) {
    if (FAILED(result)) {
      pointer_ = nullptr;
    }
    return result;
  }

  // Another interface of the same object into `into`, which is left empty when it has none.
  template <typename Other>
  HRESULT QueryTo(REFIID iid, ComPtr<Other>& into) const {
    void* raw = nullptr;
    const HRESULT result = pointer_->QueryInterface(iid, &raw);
    into = ComPtr<Other>(SUCCEEDED(result) ? static_cast<Other*>(raw) : nullptr);
    return result;
  }

 private:
  Interface* pointer_ = nullptr;
};

// A GDI object of our own (brush, pen, font, bitmap, region), deleted when the holder goes. By
// then no DC may have it selected: declare the SelectedObject after it.
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle owned) : handle_(owned) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(other.Detach()) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset(other.Detach());
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  void Reset(Handle owned = nullptr) {
    if (Handle old = std::exchange(handle_, owned); old != nullptr) {
      DeleteObject(old);
    }
  }
  // Hands the object over to the caller.
  Handle Detach() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_ = nullptr;
};

// An object selected into a DC for a scope; the object it replaced is selected again at the end.
// Not for regions: selecting one replaces nothing.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(dc != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~SelectedObject() {
    if (dc_ != nullptr && previous_ != nullptr) {
      SelectObject(dc_, previous_);
    }
  }
  SelectedObject(SelectedObject&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)),
        previous_(std::exchange(other.previous_, nullptr)) {}
  SelectedObject& operator=(SelectedObject&&) = delete;
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

  // The object that was selected before, to be selected again at scope end.
  HGDIOBJ Previous() const { return previous_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A DC of a window's client area (GetDC) or of the whole window (GetWindowDC), released when the
// holder goes; or a DC the caller was given, which is not the holder's to release.
class WindowDc {
 public:
  static WindowDc Client(HWND window) { return WindowDc(window, GetDC(window), true); }
  static WindowDc Whole(HWND window) { return WindowDc(window, GetWindowDC(window), true); }
  // The DC a message brought where it brings one (WM_PAINT, WM_PRINTCLIENT), else the window's
  // client DC.
  static WindowDc ClientUnlessGiven(HWND window, HDC given) {
    return given != nullptr ? WindowDc(window, given, false) : Client(window);
  }
  ~WindowDc() {
    if (dc_ != nullptr && release_) {
      ReleaseDC(window_, dc_);
    }
  }
  WindowDc(WindowDc&& other) noexcept
      : window_(std::exchange(other.window_, nullptr)),
        dc_(std::exchange(other.dc_, nullptr)),
        release_(other.release_) {}
  WindowDc& operator=(WindowDc&&) = delete;
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  WindowDc(HWND window, HDC dc, bool release) : window_(window), dc_(dc), release_(release) {}

  HWND window_;
  HDC dc_;
  bool release_;
};

// The DC a WM_PAINT draws with (BeginPaint), ended when the holder goes.
class PaintDc {
 public:
  // BeginPaint fills the paint structure, so it is a member before the DC.
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintDc() {
    if (window_ != nullptr) {
      EndPaint(window_, &paint_);
    }
  }
  PaintDc(PaintDc&& other) noexcept
      : window_(std::exchange(other.window_, nullptr)),
        paint_(other.paint_),
        dc_(std::exchange(other.dc_, nullptr)) {}
  PaintDc& operator=(PaintDc&&) = delete;
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  const PAINTSTRUCT& Paint() const { return paint_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// The DC's state (selected objects, colours, modes) saved for a scope and restored at its end.
class SavedDcState {
 public:
  explicit SavedDcState(HDC dc) : dc_(dc), saved_(dc != nullptr ? SaveDC(dc) : 0) {}
  ~SavedDcState() {
    if (saved_ != 0) {
      RestoreDC(dc_, saved_);
    }
  }
  SavedDcState(const SavedDcState&) = delete;
  SavedDcState& operator=(const SavedDcState&) = delete;

 private:
  HDC dc_;
  int saved_;
};

// A memory DC compatible with another (CreateCompatibleDC), deleted when the holder goes. Objects
// selected into it must be deselected first: declare their SelectedObject after it.
class MemoryDc {
 public:
  explicit MemoryDc(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
  ~MemoryDc() {
    if (dc_ != nullptr) {
      DeleteDC(dc_);
    }
  }
  MemoryDc(MemoryDc&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)) {}
  MemoryDc& operator=(MemoryDc&&) = delete;
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_;
};

// A VARIANT, empty at first and cleared when the holder goes.
class ScopedVariant {
 public:
  ScopedVariant() { VariantInit(&value_); }
  ~ScopedVariant() { VariantClear(&value_); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;

  VARIANT* Put() { return &value_; }
  const VARIANT& Get() const { return value_; }

 private:
  VARIANT value_;
};

}  // namespace ld
