#pragma once
// The outside links the game opens: its store page and its privacy policy.

namespace fb::ServiceLinks {

inline constexpr const char* StorePage = "https://play.google.com/store/apps/details?id=com.flagball.game";
inline constexpr const char* PrivacyPolicy = "https://flagball.example.com/privacy";

} // namespace fb::ServiceLinks
