// Placeholder until the data readers are written.
