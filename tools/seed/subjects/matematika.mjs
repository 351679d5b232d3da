import { buildSubject } from '../lib/subject.mjs';
import { aritmetikaCards } from '../generators/aritmetika.mjs';
import { aljabarCards } from '../generators/aljabar.mjs';
import { geometriCards } from '../generators/geometri.mjs';

export const buildMatematika = () =>
  buildSubject(
    {
      key: 'matematika',
      name: 'Matematika',
      description: 'Aritmetika, aljabar, dan geometri dengan pembahasan langkah demi langkah.',
      study_mode: 'latihan',
      position: 4,
    },
    [
      {
        key: 'matematika-aritmetika',
        name: 'Aritmetika & Hitung Cepat',
        description: 'Operasi hitung campuran, pecahan, persentase, KPK dan FPB, serta pangkat dan akar.',
        study_mode: 'latihan',
        questions: aritmetikaCards,
      },
      {
        key: 'matematika-aljabar',
        name: 'Aljabar & Persamaan',
        description: 'Persamaan linear, sistem persamaan, persamaan kuadrat, pertidaksamaan, dan penyederhanaan bentuk aljabar.',
        study_mode: 'latihan',
        questions: aljabarCards,
      },
      {
        key: 'matematika-geometri',
        name: 'Geometri & Pengukuran',
        description: 'Luas, keliling, volume bangun datar dan ruang, teorema Pythagoras, serta sudut.',
        study_mode: 'latihan',
        questions: geometriCards,
      },
    ],
  );
