#pragma once
// The partner's configuration values for the add-on offer: the pages the offer dialog's two
// buttons open and the campaign identifiers its installer is started with. They are the
// partner's to give; these are placeholders under a documentation domain until it does.
inline constexpr char16_t kOrbelleServiceUrl[] = u"https://orbelle.tarrowin.example/service/";
inline constexpr char16_t kOrbelleTermsUrl[] = u"https://orbelle.tarrowin.example/terms/";
inline constexpr char kOrbelleCampaignPc[] = "QUORVANE";
inline constexpr char kOrbelleCampaignTag[] = "SENTOLO";
