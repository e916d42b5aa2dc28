// A user's ES module in TypeScript: the package and its core entry by name, the core loaded
// with top-level await, and the keyboard. The test puts uses.ts after these lines.
import * as t from 'tavelnor';
import * as core from 'tavelnor/core';
import { readPlate } from 'tavelnor';

const loaded = await core.load(new URL('./lookups.wasm', import.meta.url));
const loadedKind: string | null = loaded.readPlate('粤B12345').kind;
const named: typeof t.readPlate = readPlate;

// The keyboard: importing it types the element, document.createElement's answer included.
import { TavelnorPlateInput } from 'tavelnor/keyboard';

const plateInput: TavelnorPlateInput = document.createElement('tavelnor-plate-input');
const typedSoFar: string = plateInput.value;
const typedReading: t.PlateReading = plateInput.reading;
const plateValidity: boolean = plateInput.required && plateInput.checkValidity();
// @ts-expect-error: the value is a text
plateInput.value = 7;
// @ts-expect-error: the reading is the package's, not written
plateInput.reading = typedReading;
