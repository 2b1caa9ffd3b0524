// The scoped handles give back what they hold exactly once, and a move hands it over whole.
#include "common/win32/scoped_handles.h"

#include <gtest/gtest.h>

#include <utility>

namespace ld {
namespace {

// Counts its references; never deleted through them, so a release too many shows as a count.
class Counted final : public IUnknown {
 public:
  LONG references() const { return references_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    // A careless object: the out-parameter is left as it was found.
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references_); }

 private:
  LONG references_ = 1;
};

TEST(ComPtr, releasesTheReferenceItHoldsOnce_andAMoveHandsItOver) {
  Counted object;
  {
    ComPtr<IUnknown> first(&object);
    ComPtr<IUnknown> second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Get(), &object);
    ComPtr<IUnknown> third;
    third = std::move(second);
    EXPECT_FALSE(second);
    EXPECT_EQ(object.references(), 1) << "moves take no reference";
  }
  EXPECT_EQ(object.references(), 0);
}

TEST(ComPtr, assigningOverAHeldReference_releasesTheOldOne) {
  Counted old;
  Counted next;
  ComPtr<IUnknown> holder(&old);
  holder = ComPtr<IUnknown>(&next);
  EXPECT_EQ(old.references(), 0);
  EXPECT_EQ(next.references(), 1);
  holder.Reset();
  EXPECT_EQ(next.references(), 0);
}

TEST(ComPtr, shareTakesAReferenceOfItsOwn_andDetachHandsOneOut) {
  Counted object;
  {
    ComPtr<IUnknown> shared = ComPtr<IUnknown>::Share(&object);
    EXPECT_EQ(object.references(), 2);
  }
  EXPECT_EQ(object.references(), 1);
  ComPtr<IUnknown> holder(&object);
  EXPECT_EQ(holder.Detach(), &object);
  EXPECT_FALSE(holder);
  EXPECT_EQ(object.references(), 1) << "detaching releases nothing";
}

TEST(ComPtr, aFailedCallsOutParameter_isNeitherHeldNorReleased) {
  Counted held;
  Counted leftOver;
  ComPtr<IUnknown> holder(&held);
  IUnknown** slot = holder.Put();
  EXPECT_EQ(held.references(), 0) << "Put empties the holder first";
  *slot = &leftOver;
  EXPECT_EQ(holder.Keep(E_FAIL), E_FAIL);
  EXPECT_FALSE(holder);
  holder.Reset();
  EXPECT_EQ(leftOver.references(), 1);

  *holder.Put() = &leftOver;
  EXPECT_EQ(holder.Keep(S_OK), S_OK);
  EXPECT_EQ(holder.Get(), &leftOver);
  holder.Reset();
  EXPECT_EQ(leftOver.references(), 0);
}

TEST(ComPtr, queryTo_holdsTheAnswer_orNothingWhenThereIsNone) {
  Counted object;
  ComPtr<IUnknown> holder(&object);
  ComPtr<IUnknown> asked;
  EXPECT_EQ(holder.QueryTo(IID_IUnknown, asked), S_OK);
  EXPECT_EQ(asked.Get(), &object);
  EXPECT_EQ(object.references(), 2);
  ComPtr<IDispatch> missing;
  EXPECT_EQ(holder.QueryTo(IID_IDispatch, missing), E_NOINTERFACE);
  EXPECT_FALSE(missing);
  asked.Reset();
  EXPECT_EQ(object.references(), 1);
}

// A deleted GDI object has no type any more.
bool Exists(HGDIOBJ object) {
  return GetObjectType(object) != 0;
}

TEST(GdiObject, deletesTheObjectOnce_andAMoveHandsItOver) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  ASSERT_NE(pen, nullptr);
  {
    GdiObject<HPEN> outer;
    {
      GdiObject<HPEN> inner(pen);
      outer = std::move(inner);
      EXPECT_FALSE(inner);
    }
    EXPECT_TRUE(Exists(pen)) << "the moved-from holder deleted it";
    EXPECT_EQ(outer.Get(), pen);
  }
  EXPECT_FALSE(Exists(pen));
}

TEST(GdiObject, resetDeletesTheOldObject_andDetachKeepsIt) {
  HBRUSH first = CreateSolidBrush(RGB(1, 2, 3));
  HBRUSH second = CreateSolidBrush(RGB(4, 5, 6));
  GdiObject<HBRUSH> holder(first);
  holder.Reset(second);
  EXPECT_FALSE(Exists(first));
  EXPECT_EQ(holder.Detach(), second);
  EXPECT_TRUE(Exists(second));
  DeleteObject(second);
}

TEST(SelectedObject, selectsForTheScope_andSelectsThePreviousOneAgain) {
  MemoryDc dc(nullptr);
  ASSERT_TRUE(dc);
  const HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_PEN);
  const GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
  {
    SelectedObject outer(dc.Get(), GetStockObject(WHITE_PEN));
    {
      SelectedObject selected(dc.Get(), pen.Get());
      EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), pen.Get());
      EXPECT_EQ(selected.Previous(), GetStockObject(WHITE_PEN));
      SelectedObject moved(std::move(selected));
      EXPECT_EQ(selected.Previous(), nullptr);
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), GetStockObject(WHITE_PEN))
        << "reselected once, by the holder moved to";
  }
  EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), original);
}

TEST(MemoryDc, deletesTheDcOnce_andAMoveHandsItOver) {
  HDC kept = nullptr;
  {
    MemoryDc outer(nullptr);
    kept = outer.Get();
    ASSERT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_MEMDC));
    {
      MemoryDc inner(std::move(outer));
      EXPECT_FALSE(outer);
      EXPECT_EQ(inner.Get(), kept);
    }
    EXPECT_EQ(GetObjectType(kept), 0u);
  }
}

// A window whose WM_PAINT draws through a PaintDc.
struct PaintRecord {
  bool began = false;
  RECT area{};
};

LRESULT CALLBACK PaintingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    auto* record = reinterpret_cast<PaintRecord*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const PaintDc paint(window);
    record->began = static_cast<bool>(paint);
    record->area = paint.Paint().rcPaint;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(WindowDcAndPaintDc, giveTheWindowsDc_andEndPaintingAtScopeEnd) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &PaintingProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"LdScopedHandlesPainting";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  const HWND window =
      CreateWindowExW(0, L"LdScopedHandlesPainting", L"", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48,
                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  PaintRecord record;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&record));
  {
    WindowDc client = WindowDc::Client(window);
    ASSERT_TRUE(client);
    EXPECT_EQ(WindowFromDC(client.Get()), window);
    WindowDc moved(std::move(client));
    EXPECT_FALSE(client);
  }

  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  EXPECT_TRUE(record.began);
  EXPECT_EQ(record.area.right, 64) << "the paint structure BeginPaint filled is kept";
  EXPECT_EQ(record.area.bottom, 48);
  RECT left{};
  EXPECT_FALSE(GetUpdateRect(window, &left, FALSE)) << "EndPaint validated the window";
  DestroyWindow(window);
}

}  // namespace
}  // namespace ld
