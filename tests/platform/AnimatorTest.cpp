// Tests come in the next commit.
