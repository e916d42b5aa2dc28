// A user's app: reads a plate with the package's functions and shows the plate keyboard, both
// taken by name, as the package's README tells a Vite or webpack user.
import { describePlate, readPlate } from 'tavelnor';
import 'tavelnor/keyboard';

const plate = readPlate('粤BD12345');
const keyboard = document.getElementById('plate');
document.getElementById('answers').textContent = JSON.stringify({
    kind: plate.kind,
    valid: plate.valid,
    lines: plate.lines,
    description: describePlate('粤B1O345'),
    // The element's reading of its value attribute, through the module it imports itself.
    keyboard: keyboard.reading?.kind ?? null,
});
document.documentElement.dataset.done = 'answered';
