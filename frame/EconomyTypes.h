// The enumerations that the tables (frame/Ref*) and the economy share, with their name tables:
// PayType and EarnType (which number the currencies differently), RewardType, TaskType,
// TaskState, SignState, FarmType and BlackmarketType. Names are used as preference keys
// (TaskType) and in the tables.
#pragma once
#include <cstdint>
#include <string_view>

#include "frame/EnumNames.h"

// How a price is paid.
enum class PayType : int32_t { Gold = 0, Fur = 1, Diamond = 2, USD = 3 };
// What a shop row gives.
enum class EarnType : int32_t { Skill = 0, Gold = 1, Fur = 2, Diamond = 3 };
// What a sign-in day pays (always paid as Gold).
enum class RewardType : int32_t { Coin = 0, Item = 1 };
// The kind of progress a task counts; the names are the progress keys.
enum class TaskType : int32_t {
  Nothing = 0,
  SignInDay = 1,
  GradeNum = 2,
  BestScore = 3,
  GameTimes = 4,
  ReliveTimes = 5
};
enum class TaskState : int32_t { Doing = 0, Complete = 1 };
enum class SignState : int32_t { CanSign = 0, Signed = 1, SignLock = 2 };
// The two farm upgrades.
enum class FarmType : int32_t { Duration = 0, Quantity = 1 };
// The black-market rows, in window order.
enum class BlackmarketType : int32_t { Engine = 0, Storage = 1, Strong = 2 };

template <>
struct EnumNames<PayType> {
  static constexpr std::string_view typeName = "PayType";
  static constexpr EnumName<PayType> names[] = {
      {PayType::Gold, "Gold"}, {PayType::Fur, "Fur"}, {PayType::Diamond, "Diamond"}, {PayType::USD, "USD"}};
};
template <>
struct EnumNames<EarnType> {
  static constexpr std::string_view typeName = "EarnType";
  static constexpr EnumName<EarnType> names[] = {
      {EarnType::Skill, "Skill"}, {EarnType::Gold, "Gold"}, {EarnType::Fur, "Fur"}, {EarnType::Diamond, "Diamond"}};
};
template <>
struct EnumNames<RewardType> {
  static constexpr std::string_view typeName = "RewardType";
  static constexpr EnumName<RewardType> names[] = {{RewardType::Coin, "Coin"}, {RewardType::Item, "Item"}};
};
template <>
struct EnumNames<TaskType> {
  static constexpr std::string_view typeName = "TaskType";
  static constexpr EnumName<TaskType> names[] = {
      {TaskType::Nothing, "Nothing"},     {TaskType::SignInDay, "SignInDay"}, {TaskType::GradeNum, "GradeNum"},
      {TaskType::BestScore, "BestScore"}, {TaskType::GameTimes, "GameTimes"}, {TaskType::ReliveTimes, "ReliveTimes"}};
};
template <>
struct EnumNames<TaskState> {
  static constexpr std::string_view typeName = "TaskState";
  static constexpr EnumName<TaskState> names[] = {{TaskState::Doing, "Doing"}, {TaskState::Complete, "Complete"}};
};
template <>
struct EnumNames<SignState> {
  static constexpr std::string_view typeName = "SignState";
  static constexpr EnumName<SignState> names[] = {
      {SignState::CanSign, "CanSign"}, {SignState::Signed, "Signed"}, {SignState::SignLock, "SignLock"}};
};
template <>
struct EnumNames<FarmType> {
  static constexpr std::string_view typeName = "FarmType";
  static constexpr EnumName<FarmType> names[] = {{FarmType::Duration, "Duration"}, {FarmType::Quantity, "Quantity"}};
};
template <>
struct EnumNames<BlackmarketType> {
  static constexpr std::string_view typeName = "BlackmarketType";
  static constexpr EnumName<BlackmarketType> names[] = {
      {BlackmarketType::Engine, "Engine"}, {BlackmarketType::Storage, "Storage"}, {BlackmarketType::Strong, "Strong"}};
};
