#pragma once

#include "win32/WindowsApi.h"

#include <oleacc.h>

#include <string>

namespace velmo::win32 {

// The VARIANT that names child `id` of an accessible object (CHILDID_SELF,
// 0, for the object itself).
inline VARIANT accessibleChild(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// One element of a form as a screen reader sees it.
struct AccessibleElement {
    std::wstring name;      // a label's caption; empty for a picture
    RECT screen{};          // where it stands, screen coordinates
    bool visible = false;   // shown on the form
    bool enabled = false;   // answers the player
    bool picture = false;   // artwork rather than text
    HWND window = nullptr;  // a real control's own window, which speaks for itself
};

// What the accessible object reads its children from: the form's elements
// in declaration order.
class AccessibleElements {
  public:
    virtual int accessibleCount() const = 0;
    // The element at `index` (0-based) as it stands now.
    virtual AccessibleElement accessibleElement(int index) const = 0;

  protected:
    AccessibleElements() = default;
    ~AccessibleElements() = default;
    AccessibleElements(const AccessibleElements&) = default;
    AccessibleElements& operator=(const AccessibleElements&) = default;
};

// The form window's client area as an IAccessible, answering WM_GETOBJECT:
// the window itself is Windows' standard object, and its children are the
// form's elements in declaration order (child id 1 is the first). Labels and
// pictures, which the form draws itself, are simple children with their
// caption as name and their screen rectangle as location; the real controls
// are their windows' own accessible objects.
//
// COM interfaces have no virtual destructor by design (Release deletes):
// the warning about it does not apply to them.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
class FormAccessible final : public IAccessible {
  public:
    // The object holds one reference for its creator.
    static FormAccessible* create(HWND window, const AccessibleElements& elements);
    FormAccessible(const FormAccessible&) = delete;
    FormAccessible& operator=(const FormAccessible&) = delete;

    // The form is gone: every later call fails as for a disconnected object.
    void disconnect();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: no type information; clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  private:
    FormAccessible(HWND window, const AccessibleElements& elements, IAccessible* standard);
    ~FormAccessible();

    // The element a child id names, or -1 for the window itself; -2 when
    // the id names nothing.
    int indexOf(const VARIANT& child) const;

    ULONG references_ = 1;
    HWND window_;
    const AccessibleElements* elements_;
    IAccessible* standard_;  // Windows' own object for the window, or null
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace velmo::win32
