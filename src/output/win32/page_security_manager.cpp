#include "output/win32/page_security_manager.h"

#include <cstring>

namespace ld {

namespace {

// Actions whose URLPOLICY_DISALLOW is the refusal. Neighbouring actions of the same ranges are
// left out on purpose where their policies read the other way round (ACTIVEX_TREATASUNTRUSTED,
// ACTIVEX_NO_WEBOC_SCRIPT, the FEATURE_ switches) or use other values (JAVA_PERMISSIONS).
constexpr DWORD kRefusedActions[] = {
    // ActiveX: an Internet page may not download or initialise unsafe controls; the preview needs
    // none at all (Flash, the last one pages used, is gone from Windows).
    URLACTION_DOWNLOAD_SIGNED_ACTIVEX,
    URLACTION_DOWNLOAD_UNSIGNED_ACTIVEX,
    URLACTION_ACTIVEX_RUN,
    URLACTION_ACTIVEX_OVERRIDE_OBJECT_SAFETY,
    URLACTION_ACTIVEX_OVERRIDE_DATA_SAFETY,
    URLACTION_ACTIVEX_OVERRIDE_SCRIPT_SAFETY,
    URLACTION_ACTIVEX_CONFIRM_NOOBJECTSAFETY,
    URLACTION_ACTIVEX_OVERRIDE_OPTIN,
    URLACTION_ACTIVEX_SCRIPTLET_RUN,
    URLACTION_SCRIPT_OVERRIDE_SAFETY,
    URLACTION_SCRIPT_SAFE_ACTIVEX,
    URLACTION_SCRIPT_JAVA_USE,
    URLACTION_HTML_JAVA_RUN,
    // Data sources across domains, the Internet zone's default refusal: through them a page's
    // script reads other sites' and local data.
    URLACTION_CROSS_DOMAIN_DATA,
    // Local files and programs: uploads with local paths, files moved or downloaded, programs and
    // files launched.
    URLACTION_HTML_INCLUDE_FILE_PATH,
    URLACTION_SHELL_INSTALL_DTITEMS,
    URLACTION_SHELL_MOVE_OR_COPY,
    URLACTION_SHELL_FILE_DOWNLOAD,
    URLACTION_SHELL_VERB,
    URLACTION_SHELL_WEBVIEW_VERB,
    URLACTION_SHELL_EXECUTE_HIGHRISK,
    URLACTION_SHELL_EXECUTE_MODRISK,
    URLACTION_SHELL_EXECUTE_LOWRISK,
};

}  // namespace

PageSecurityManager* PageSecurityManager::New() {
  return new PageSecurityManager();
}

PageSecurityManager::PageSecurityManager() = default;

PageSecurityManager::~PageSecurityManager() = default;

bool PageSecurityManager::IsRefused(DWORD action) {
  for (const DWORD refused : kRefusedActions) {
    if (action == refused) {
      return true;
    }
  }
  return false;
}

HRESULT PageSecurityManager::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  if (iid == IID_IUnknown || iid == IID_IInternetSecurityManager) {
    *object = static_cast<IInternetSecurityManager*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG PageSecurityManager::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG PageSecurityManager::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) {
    delete this;
  }
  return static_cast<ULONG>(left);
}

// INET_E_DEFAULT_ACTION everywhere but ProcessUrlAction: a custom manager answers it for whatever
// the engine's own manager is to decide.
HRESULT PageSecurityManager::SetSecuritySite(IInternetSecurityMgrSite*) {
  return INET_E_DEFAULT_ACTION;
}

HRESULT PageSecurityManager::GetSecuritySite(IInternetSecurityMgrSite** site) {
  if (site != nullptr) {
    *site = nullptr;
  }
  return INET_E_DEFAULT_ACTION;
}

// The zone stays the engine's: the preview file is in the Local Machine zone, whose scripts run
// whatever the user set for the Internet zone (Windows Server's enhanced security sets it to High,
// which stops scripts), and its style sheet beside it loads as before. The other way to take the
// Local Machine zone's rights, the local-machine lockdown (FEATURE_LOCALMACHINE_LOCKDOWN), refuses
// script to every local page without the Mark of the Web, and the preview page is written byte for
// byte without one. So the rights that matter are refused action by action in ProcessUrlAction.
HRESULT PageSecurityManager::MapUrlToZone(LPCWSTR, DWORD*, DWORD) {
  return INET_E_DEFAULT_ACTION;
}

HRESULT PageSecurityManager::GetSecurityId(LPCWSTR, BYTE*, DWORD*, DWORD_PTR) {
  return INET_E_DEFAULT_ACTION;
}

// A refused action gets URLPOLICY_DISALLOW and S_FALSE ("a policy that is not URLPOLICY_ALLOW"),
// without asking anyone; everything else goes to the engine's own manager.
HRESULT PageSecurityManager::ProcessUrlAction(LPCWSTR, DWORD action, BYTE* policy, DWORD policySize,
                                              BYTE*, DWORD, DWORD, DWORD) {
  if (!IsRefused(action)) {
    return INET_E_DEFAULT_ACTION;
  }
  // A caller that leaves no room for the policy gets no answer that could be read as "allowed".
  if (policy == nullptr || policySize < sizeof(DWORD)) {
    return E_INVALIDARG;
  }
  const DWORD disallow = URLPOLICY_DISALLOW;
  std::memcpy(policy, &disallow, sizeof(disallow));
  return S_FALSE;
}

HRESULT PageSecurityManager::QueryCustomPolicy(LPCWSTR, REFGUID, BYTE** policy, DWORD* policySize,
                                               BYTE*, DWORD, DWORD) {
  if (policy != nullptr) {
    *policy = nullptr;
  }
  if (policySize != nullptr) {
    *policySize = 0;
  }
  return INET_E_DEFAULT_ACTION;
}

HRESULT PageSecurityManager::SetZoneMapping(DWORD, LPCWSTR, DWORD) {
  return INET_E_DEFAULT_ACTION;
}

HRESULT PageSecurityManager::GetZoneMappings(DWORD, IEnumString** patterns, DWORD) {
  if (patterns != nullptr) {
    *patterns = nullptr;
  }
  return INET_E_DEFAULT_ACTION;
}

}  // namespace ld
