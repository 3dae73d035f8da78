/*
 * Turns the bot's modes and activities into short lowercase names for output, and folds the twelve
 * modes into the five activities that game time is booked under.
 */
#include "bot/BotContext.h"

namespace ll::bot {

const char* ActivityName(Activity a) {
  switch (a) {
    case Activity::Driving:
      return "driving";
    case Activity::Catching:
      return "catching";
    case Activity::Selling:
      return "selling";
    case Activity::Windows:
      return "windows";
    case Activity::Other:
      return "other";
  }
  // Reached only by a value outside the enumerators; without a default label, GCC and Clang can
  // warn here when a new activity has no case.
  return "other";
}

const char* ModeName(Mode m) {
  switch (m) {
    case Mode::Start:
      return "start";
    case Mode::Hunt:
      return "hunt";
    case Mode::Approach:
      return "approach";
    case Mode::Stopping:
      return "stopping";
    case Mode::WaitRopes:
      return "ropes";
    case Mode::ToSell:
      return "to-sell";
    case Mode::Selling:
      return "selling";
    case Mode::AfterSale:
      return "after-sale";
    case Mode::ToSite:
      return "to-site";
    case Mode::Window:
      return "window";
    case Mode::Door:
      return "door";
    case Mode::Recover:
      return "recover";
  }
  return "?";
}

// BotPlayer::Think uses the result as an index into BotStats::seconds, so it must stay below
// kActivityCount: a frame in WaitRopes adds its dt to seconds[1], Catching.
Activity ActivityOf(Mode m) {
  switch (m) {
    case Mode::Approach:
    case Mode::ToSell:
    case Mode::ToSite:
    case Mode::Recover:
    // Hunt counts as driving even while the finger is lifted because no target is reachable.
    case Mode::Hunt:
      return Activity::Driving;
    case Mode::Stopping:
    case Mode::WaitRopes:
      return Activity::Catching;
    case Mode::Selling:
    case Mode::AfterSale:
      return Activity::Selling;
    case Mode::Window:
      return Activity::Windows;
    case Mode::Start:
    case Mode::Door:
      return Activity::Other;
  }
  return Activity::Other;
}

}  // namespace ll::bot
