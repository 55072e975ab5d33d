#pragma once
// IFullUpdates: the whole-page synchronisation between the views: the full updates [↓] and
// [↑], whether the views are in step, and the design page following a replacement in the
// source.
//
// Threads: UI thread only.
class IFullUpdates {
 public:
  virtual ~IFullUpdates() = default;

  // The commands [↓] and [↑]: the whole other side rebuilt.
  virtual void OnUpdateAllDesignToSource() = 0;
  virtual void OnUpdateAllSourceToDesign() = 0;
  // -1 before the first update, 0 in step, 1 design changed, 2 source changed, 3 source
  // restored by undo or redo.
  virtual int GetSyncState() const = 0;
  // True when the views are in step; else tells the user which full update to press.
  virtual bool CheckInSync() = 0;
  // After the find dialog replaced text in the source.
  virtual void FollowSourceReplacement() = 0;
};
