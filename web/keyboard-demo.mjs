// The keyboard's demo page: the element in a form beside other fields (as a sheet, and inline), what
// the form would submit (read through FormData: the page's policy sends no form anywhere) and the
// first element's reading as it changes.
import './keyboard.mjs';

const form = document.getElementById('demo');
const plate = document.getElementById('plate');
const submitted = document.getElementById('submitted');
const reading = document.getElementById('reading');

function showReading() {
    reading.textContent = plate.value ? JSON.stringify(plate.reading, null, 2) : '';
}

form.addEventListener('submit', (event) => {
    event.preventDefault();
    const entries = [...new FormData(form)].map(([name, value]) => `${name}=${value}`);
    submitted.textContent = entries.join('\n');
});
form.addEventListener('reset', () => {
    submitted.textContent = '';
    // The element resets after the event.
    setTimeout(showReading);
});
plate.addEventListener('input', showReading);
showReading();
document.documentElement.dataset.ready = 'true';
