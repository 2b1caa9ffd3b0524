#pragma once

#include <windows.h>
// windows.h first: the OLE headers build on its types.
#include <urlmon.h>

namespace ld {

// The security manager the browser container hands the engine for the previewed page (asked for as
// the SID_SInternetSecurityManager service of the client site). The engine's own manager asks it
// first about every URL action and zone. It refuses ActiveX, cross-domain data and the actions that
// reach local files or start programs, which an Internet page does not get either, and leaves
// everything else, the page's zone among it, to the engine's own manager. Stateless; one reference
// count.
class PageSecurityManager final : public IInternetSecurityManager {
 public:
  // A new manager holding one reference for the caller.
  static PageSecurityManager* New();

  // Whether the page is refused the URL action whatever its zone allows.
  static bool IsRefused(DWORD action);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IInternetSecurityManager
  HRESULT STDMETHODCALLTYPE SetSecuritySite(IInternetSecurityMgrSite* site) override;
  HRESULT STDMETHODCALLTYPE GetSecuritySite(IInternetSecurityMgrSite** site) override;
  HRESULT STDMETHODCALLTYPE MapUrlToZone(LPCWSTR url, DWORD* zone, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE GetSecurityId(LPCWSTR url, BYTE* id, DWORD* size,
                                          DWORD_PTR reserved) override;
  HRESULT STDMETHODCALLTYPE ProcessUrlAction(LPCWSTR url, DWORD action, BYTE* policy,
                                             DWORD policySize, BYTE* context, DWORD contextSize,
                                             DWORD flags, DWORD reserved) override;
  HRESULT STDMETHODCALLTYPE QueryCustomPolicy(LPCWSTR url, REFGUID key, BYTE** policy,
                                              DWORD* policySize, BYTE* context, DWORD contextSize,
                                              DWORD reserved) override;
  HRESULT STDMETHODCALLTYPE SetZoneMapping(DWORD zone, LPCWSTR pattern, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE GetZoneMappings(DWORD zone, IEnumString** patterns,
                                            DWORD flags) override;

 private:
  PageSecurityManager();
  ~PageSecurityManager();

  LONG references_ = 1;
};

}  // namespace ld
