"""Drawing parts shared by every book's page pictures."""
