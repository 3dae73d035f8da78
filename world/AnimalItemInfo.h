// AnimalItemInfo: the species catalogue record carrying one animal table row.
#pragma once

class RefAnimal;

class AnimalItemInfo {
 public:
  explicit AnimalItemInfo(const RefAnimal* _refAnimal) : refAnimal(_refAnimal) {}
  // The row (owned by RefAnimal::cacheMap, which lives for the process).
  const RefAnimal* refAnimal{nullptr};
};
