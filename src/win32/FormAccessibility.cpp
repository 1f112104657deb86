/*
 * Serves a form's elements to accessibility clients through IAccessible. Most queries turn the
 * client's VARIANT into an index with indexOf, then answer from one of three sources: the standard
 * object for the window itself, a real control's own object through askWindow, or the element data
 * read afresh from elements_. The element source is held by a bare pointer, so disconnect has to
 * run before that source is destroyed. The object itself lives on by its reference count while
 * clients still hold it, and then answers with errors.
 */
#include "win32/FormAccessibility.h"

namespace velmo::win32 {
namespace {

// The answer for calls on a form that is gone.
constexpr HRESULT kGone = CO_E_OBJNOTCONNECTED;
// Both values are negative, so once kSelf has been handled a plain index < 0 test means that the
// id names nothing.
constexpr int kSelf = -1;
constexpr int kNoSuchChild = -2;

VARIANT selfVariant() {
    return accessibleChild(CHILDID_SELF);
}

// Asks a real control's own accessible object about the control itself.
template <typename Call>
HRESULT askWindow(HWND window, Call call) {
    // The client's child id belongs to the form and means nothing to the control, so the call gets
    // CHILDID_SELF instead. When the control yields no object the result is S_FALSE, and the
    // caller's output keeps the empty value it was given beforehand.
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_WINDOW),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr) {
        return S_FALSE;
    }
    const HRESULT result = call(*object, selfVariant());
    object->Release();
    return result;
}

}  // namespace

FormAccessible* FormAccessible::create(HWND window, const AccessibleElements& elements) {
    // A failure here is not fatal: with a null standard object the elements are still served, and
    // only queries about the window itself are turned down.
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, static_cast<LONG>(OBJID_CLIENT),
                                         __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard)))) {
        standard = nullptr;
    }
    return new FormAccessible(window, elements, standard);
}

FormAccessible::FormAccessible(HWND window, const AccessibleElements& elements,
                               IAccessible* standard)
    : window_(window), elements_(&elements), standard_(standard) {}

FormAccessible::~FormAccessible() {
    disconnect();
}

// Clearing the pointers makes indexOf reject every id from here on, while the methods that take no
// id test the pointers themselves. The destructor calls this too; after an earlier disconnect it
// finds null and releases nothing twice.
void FormAccessible::disconnect() {
    elements_ = nullptr;
    window_ = nullptr;
    if (standard_ != nullptr) {
        standard_->Release();
        standard_ = nullptr;
    }
}

// The other methods lean on two guarantees: kSelf is returned only while standard_ is set, and any
// result but kNoSuchChild means elements_ is set, so they use these pointers without a test. With
// 3 elements, ids 1 to 3 give 0 to 2, and id 4 or a VARIANT that is not VT_I4 gives kNoSuchChild.
int FormAccessible::indexOf(const VARIANT& child) const {
    if (elements_ == nullptr || child.vt != VT_I4) {
        return kNoSuchChild;
    }
    if (child.lVal == CHILDID_SELF) {
        return standard_ != nullptr ? kSelf : kNoSuchChild;
    }
    if (child.lVal < 1 || child.lVal > elements_->accessibleCount()) {
        return kNoSuchChild;
    }
    return static_cast<int>(child.lVal) - 1;
}

HRESULT FormAccessible::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, __uuidof(IAccessible))) {
        *object = static_cast<IAccessible*>(this);
        // The pointer handed out carries its own reference, which the client gives back with
        // Release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG FormAccessible::AddRef() {
    return ++references_;
}

ULONG FormAccessible::Release() {
    // The count is kept in a local because the member is gone after the delete.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT FormAccessible::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT FormAccessible::GetTypeInfo(UINT /*index*/, LCID /*locale*/, ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT FormAccessible::GetIDsOfNames(REFIID /*riid*/, LPOLESTR* /*names*/, UINT /*count*/,
                                      LCID /*locale*/, DISPID* /*ids*/) {
    return E_NOTIMPL;
}

HRESULT FormAccessible::Invoke(DISPID /*id*/, REFIID /*riid*/, LCID /*locale*/, WORD /*flags*/,
                               DISPPARAMS* /*params*/, VARIANT* /*result*/,
                               EXCEPINFO* /*exception*/, UINT* /*argumentError*/) {
    return E_NOTIMPL;
}

HRESULT FormAccessible::get_accParent(IDispatch** parent) {
    if (standard_ == nullptr) {
        return kGone;
    }
    return standard_->get_accParent(parent);
}

HRESULT FormAccessible::get_accChildCount(long* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    if (elements_ == nullptr) {
        return kGone;
    }
    *count = elements_->accessibleCount();
    return S_OK;
}

HRESULT FormAccessible::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (dispatch == nullptr) {
        return E_POINTER;
    }
    *dispatch = nullptr;
    const int index = indexOf(child);
    // This covers kSelf as well: the object is not offered as its own child.
    if (index < 0) {
        return E_INVALIDARG;
    }
    const AccessibleElement element = elements_->accessibleElement(index);
    if (element.window == nullptr) {
        return S_FALSE;  // a simple child: this object answers for it
    }
    // The control's object goes to the client with a reference that the client must release.
    return AccessibleObjectFromWindow(element.window, static_cast<DWORD>(OBJID_WINDOW),
                                      IID_IDispatch, reinterpret_cast<void**>(dispatch));
}

HRESULT FormAccessible::get_accName(VARIANT child, BSTR* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    const int index = indexOf(child);
    if (index == kSelf) {
        return standard_->get_accName(child, name);
    }
    if (index < 0) {
        return E_INVALIDARG;
    }
    // The element is a copy, so its name stays valid until the string is allocated below.
    const AccessibleElement element = elements_->accessibleElement(index);
    if (element.window != nullptr) {
        return askWindow(element.window, [name](IAccessible& object, VARIANT self) {
            return object.get_accName(self, name);
        });
    }
    if (element.name.empty()) {
        // Success without a name: the output stays null, as for a picture with no caption.
        return S_FALSE;
    }
    *name = SysAllocStringLen(element.name.data(), static_cast<UINT>(element.name.size()));
    // The client owns the string and frees it with SysFreeString.
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT FormAccessible::get_accValue(VARIANT child, BSTR* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = nullptr;
    const int index = indexOf(child);
    if (index == kSelf) {
        return standard_->get_accValue(child, value);
    }
    // No element has a value here, not even a real control; a client gets that from the control's
    // own object, which get_accChild returns.
    return index < 0 ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
}

HRESULT FormAccessible::get_accDescription(VARIANT child, BSTR* description) {
    if (description == nullptr) {
        return E_POINTER;
    }
    *description = nullptr;
    const int index = indexOf(child);
    if (index == kSelf) {
        return standard_->get_accDescription(child, description);
    }
    return index < 0 ? E_INVALIDARG : S_FALSE;
}

HRESULT FormAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) {
        return E_POINTER;
    }
    // Starting from VT_EMPTY leaves the client a valid VARIANT to clear on each failing path.
    VariantInit(role);
    const int index = indexOf(child);
    if (index == kSelf) {
        return standard_->get_accRole(child, role);
    }
    if (index < 0) {
        return E_INVALIDARG;
    }
    const AccessibleElement element = elements_->accessibleElement(index);
    if (element.window != nullptr) {
        return askWindow(element.window, [role](IAccessible& object, VARIANT self) {
            return object.get_accRole(self, role);
        });
    }
    role->vt = VT_I4;
    role->lVal = element.picture ? ROLE_SYSTEM_GRAPHIC : ROLE_SYSTEM_STATICTEXT;
    return S_OK;
}

HRESULT FormAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    VariantInit(state);
    const int index = indexOf(child);
    if (index == kSelf) {
        return standard_->get_accState(child, state);
    }
    if (index < 0) {
        return E_INVALIDARG;
    }
    const AccessibleElement element = elements_->accessibleElement(index);
    if (element.window != nullptr) {
        return askWindow(element.window, [state](IAccessible& object, VARIANT self) {
            return object.get_accState(self, state);
        });
    }
    // The bits add up independently: a hidden and disabled label reports read-only, invisible and
    // unavailable together.
    long bits = STATE_SYSTEM_READONLY;
    if (!element.visible) {
        bits |= STATE_SYSTEM_INVISIBLE;
    }
    if (!element.enabled) {
        bits |= STATE_SYSTEM_UNAVAILABLE;
    }
    state->vt = VT_I4;
    state->lVal = bits;
    return S_OK;
}

HRESULT FormAccessible::get_accHelp(VARIANT child, BSTR* help) {
    if (help == nullptr) {
        return E_POINTER;
    }
    *help = nullptr;
    // Compared with kNoSuchChild rather than with 0, so that the window itself also answers "no
    // help" instead of an error.
    return indexOf(child) == kNoSuchChild ? E_INVALIDARG : S_FALSE;
}

HRESULT FormAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    // Unlike the other getters, this one accepts a null output and fills whichever it was given.
    if (file != nullptr) {
        *file = nullptr;
    }
    if (topic != nullptr) {
        *topic = 0;
    }
    return indexOf(child) == kNoSuchChild ? E_INVALIDARG : S_FALSE;
}

HRESULT FormAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    if (shortcut == nullptr) {
        return E_POINTER;
    }
    *shortcut = nullptr;
    const int index = indexOf(child);
    if (index == kSelf) {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    return index < 0 ? E_INVALIDARG : S_FALSE;
}

HRESULT FormAccessible::get_accFocus(VARIANT* child) {
    if (standard_ == nullptr) {
        return kGone;
    }
    // The standard object answers alone, so focus is not translated into an element's child id
    // here.
    return standard_->get_accFocus(child);
}

HRESULT FormAccessible::get_accSelection(VARIANT* children) {
    if (children == nullptr) {
        return E_POINTER;
    }
    VariantInit(children);
    // Nothing in a form is ever reported as selected.
    return elements_ == nullptr ? kGone : S_FALSE;
}

HRESULT FormAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (action == nullptr) {
        return E_POINTER;
    }
    *action = nullptr;
    const int index = indexOf(child);
    if (index == kSelf) {
        return standard_->get_accDefaultAction(child, action);
    }
    return index < 0 ? E_INVALIDARG : S_FALSE;
}

HRESULT FormAccessible::accSelect(long flags, VARIANT child) {
    const int index = indexOf(child);
    if (index == kSelf) {
        return standard_->accSelect(flags, child);
    }
    // Elements cannot be selected or focused through this object, real controls included.
    return index < 0 ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
}

HRESULT FormAccessible::accLocation(long* left, long* top, long* width, long* height,
                                    VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    const int index = indexOf(child);
    if (index == kSelf) {
        return standard_->accLocation(left, top, width, height, child);
    }
    if (index < 0) {
        return E_INVALIDARG;
    }
    // Real controls are located from the element data too, without asking their windows. The edges
    // become a size: left 100 and right 180 give a width of 80.
    const AccessibleElement element = elements_->accessibleElement(index);
    *left = element.screen.left;
    *top = element.screen.top;
    *width = element.screen.right - element.screen.left;
    *height = element.screen.bottom - element.screen.top;
    return S_OK;
}

HRESULT FormAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) {
        return E_POINTER;
    }
    VariantInit(end);
    const int index = indexOf(start);
    if (index == kNoSuchChild) {
        return E_INVALIDARG;
    }
    const int count = elements_->accessibleCount();
    // Stays negative unless a branch finds a neighbour. Leaving either end, or a direction such as
    // NAVDIR_UP from an element, thus ends in S_FALSE with an empty result.
    int next = kNoSuchChild;
    if (index == kSelf) {
        if (direction == NAVDIR_FIRSTCHILD && count > 0) {
            next = 0;
        } else if (direction == NAVDIR_LASTCHILD && count > 0) {
            next = count - 1;
        } else {
            // Sibling and spatial moves of the window go to the standard object, and so does a
            // request for the first or last child of an empty form.
            return standard_->accNavigate(direction, start, end);
        }
    } else if (direction == NAVDIR_NEXT && index + 1 < count) {
        next = index + 1;
    } else if (direction == NAVDIR_PREVIOUS && index > 0) {
        next = index - 1;
    }
    if (next < 0) {
        return S_FALSE;
    }
    *end = accessibleChild(next + 1);
    return S_OK;
}

HRESULT FormAccessible::accHitTest(long left, long top, VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    VariantInit(child);
    if (elements_ == nullptr) {
        return kGone;
    }
    // The topmost element under the point: the later in declaration order.
    const POINT point{left, top};
    for (int index = elements_->accessibleCount() - 1; index >= 0; --index) {
        const AccessibleElement element = elements_->accessibleElement(index);
        // Hidden elements are skipped so that they don't cover what lies beneath. PtInRect leaves
        // out the right and bottom edges, so a rectangle from 100 to 180 holds x from 100 to 179.
        if (element.visible && PtInRect(&element.screen, point) != 0) {
            *child = accessibleChild(index + 1);
            return S_OK;
        }
    }
    // No indexOf call has vouched for standard_ here, so it needs its own null test.
    return standard_ != nullptr ? standard_->accHitTest(left, top, child) : S_FALSE;
}

HRESULT FormAccessible::accDoDefaultAction(VARIANT child) {
    const int index = indexOf(child);
    if (index == kSelf) {
        return standard_->accDoDefaultAction(child);
    }
    // Elements offer no action of their own, in keeping with get_accDefaultAction, which names
    // none for them.
    return index < 0 ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
}

// Clients can't rename elements or, below, set their values; both calls are refused before the
// child id is even looked at.
HRESULT FormAccessible::put_accName(VARIANT /*child*/, BSTR /*name*/) {
    return E_NOTIMPL;
}

HRESULT FormAccessible::put_accValue(VARIANT /*child*/, BSTR /*value*/) {
    return E_NOTIMPL;
}

}  // namespace velmo::win32
