// The shared package's sources live in its sub-folders.
