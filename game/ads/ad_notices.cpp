/*
 * Picks the Chinese or English wording of a notice by asking for the system language each time one
 * is requested, so no choice is remembered here. A language outside the three Chinese values gets
 * English.
 */
#include "game/ads/ad_notices.hpp"

#include "engine/platform/system_language.hpp"

namespace ef {
namespace {

bool ChineseDevice() {
  SystemLanguage l = GetSystemLanguage();
  // The general Chinese value counts as well as the two specific ones, and all three share one
  // wording.
  return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified ||
         l == SystemLanguage::ChineseTraditional;
}

}  // namespace

std::string AdNotices::VideoWatched() {
  return ChineseDevice() ? "观看视频成功，你获得了奖励" : "Watch the video successfully and you get a reward";
}

std::string AdNotices::VideoFailed() {
  return ChineseDevice() ? "观看视频失败，你无法获得奖励"
                         : "If you fail to watch the video, you will not be rewarded";
}

std::string AdNotices::UnlockDone() {
  return ChineseDevice() ? "您已解锁下一关卡,请重新进入选择界面"
                         : "You have unlocked the next level, please re-enter the selection screen";
}

std::string AdNotices::UnlockFailed() {
  return ChineseDevice() ? "您未观看完视频，无法解锁关卡。"
                         : "You have not finished watching the video and cannot unlock the level.";
}

std::string AdNotices::MailLabel() { return ChineseDevice() ? "客服邮箱:" : "email:"; }

}  // namespace ef
