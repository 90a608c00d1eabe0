// Keeps the test-support archive non-empty while all its helpers are headers.
