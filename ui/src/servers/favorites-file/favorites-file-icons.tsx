// Icons of the export and import buttons.
import { sizedLineIcons } from '../../core/ui/icons';

const line = sizedLineIcons('h-4 w-4');
const icon = (path: string) => line(<path d={path} />);

export const FavoritesFileIcons = {
  Export: icon('M12 15V3m0 0L7 8m5-5 5 5M4 15v4a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2v-4'),
  Import: icon('M12 3v12m0 0-5-5m5 5 5-5M4 15v4a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2v-4'),
};
